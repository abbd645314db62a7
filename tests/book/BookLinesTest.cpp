/*
 * Unfolds the built-in opening table, in which an entry stores only how many moves it keeps from
 * the line before it and the moves that follow. The entries therefore have to be read in table
 * order. The tests check the unfolded lines by replaying them on the game board, the limits of the
 * raw entries, and the size of the tree built from them.
 */
#include <numeric>

#include "BookTestSupport.h"

namespace {

std::vector<Square> suffixOf(const BookLine& entry) {
    std::vector<Square> moves;
    // A zero ends the suffix. The scan includes index BOOK_MAX_SUFFIX, so an entry without its
    // zero comes out one move too long and fails the limits test.
    for (int k = 0; k <= BOOK_MAX_SUFFIX && entry.suffix[k] != 0; ++k)
        moves.push_back(entry.suffix[k]);
    return moves;
}

// The whole lines the table stands for.
std::vector<std::vector<Square>> wholeLines() {
    std::vector<std::vector<Square>> lines;
    std::vector<Square> current;
    for (const BookLine& entry : builtInBookLines()) {
        // Cut the previous line back to the shared moves: after f5 f6 d3 g5 e6, prefix 3 with
        // suffix f4 e6 gives f5 f6 d3 f4 e6. The min keeps resize from padding with zero squares
        // when a prefix is too long.
        current.resize(std::min<std::size_t>(current.size(), entry.prefixLength));
        for (Square s : suffixOf(entry)) current.push_back(s);
        lines.push_back(current);
    }
    return lines;
}

}  // namespace

TEST_F(BookTest, TableStartsAndEndsWithTheFixedLines) {
    const auto lines = wholeLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], squares("f5 f6 d3 g5 e6"));
    EXPECT_EQ(lines[1], squares("f5 f6 d3 f4 e6"));
    EXPECT_EQ(lines.back(), squares("f5 f4 e3 d2 e2 f6 d3"));
    const auto table = builtInBookLines();
    EXPECT_EQ(table[0].weight, 39);
    EXPECT_EQ(table[1].weight, 34);
    EXPECT_EQ(table.back().weight, 39);
}

TEST_F(BookTest, EveryEntryKeepsTheTableLimits) {
    // Starting at zero forces the first entry to have no prefix, as there is no line before it.
    std::size_t previousLength = 0;
    for (const BookLine& entry : builtInBookLines()) {
        SCOPED_TRACE(::testing::Message() << "entry with prefix " << entry.prefixLength);
        EXPECT_GE(entry.prefixLength, 0);
        EXPECT_LE(entry.prefixLength, BOOK_MAX_PREFIX);
        EXPECT_LE(static_cast<std::size_t>(entry.prefixLength), previousLength);
        EXPECT_GE(entry.weight, BOOK_MIN_WEIGHT);
        EXPECT_LE(entry.weight, BOOK_MAX_WEIGHT);
        const std::size_t suffix = suffixOf(entry).size();
        EXPECT_GE(suffix, 1u);
        EXPECT_LE(suffix, static_cast<std::size_t>(BOOK_MAX_SUFFIX));
        EXPECT_EQ(entry.suffix[BOOK_MAX_SUFFIX], 0);
        previousLength = entry.prefixLength + suffix;
        EXPECT_GE(previousLength, static_cast<std::size_t>(BOOK_MIN_LINE));
        EXPECT_LE(previousLength, static_cast<std::size_t>(BOOK_MAX_LINE));
    }
}

TEST_F(BookTest, EveryLineOpensWithF5AndReplaysLegally) {
    const Square f5 = square("f5");
    for (const auto& moves : wholeLines()) {
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves[0], f5);
        Color side;
        EXPECT_TRUE(playFromStart(moves, side)) << "line of " << moves.size() << " moves";
    }
    // The board is shared, and playFromStart leaves it at the end of the last line.
    board.resetBoard();
}

TEST_F(BookTest, EveryMoveOfEverySuffixIsANodeOfItsOwn) {
    ASSERT_TRUE(book.build(random));
    const auto table = builtInBookLines();
    const std::size_t moves =
        std::accumulate(table.begin(), table.end(), std::size_t{0},
                        [](std::size_t n, const BookLine& e) { return n + suffixOf(e).size(); });
    // Prefix moves are not counted, since an earlier entry brought them in: suffixes of 5 and 2
    // moves make 1 + 7 = 8 nodes.
    EXPECT_EQ(static_cast<std::size_t>(book.nodeCount()), 1 + moves);
}
