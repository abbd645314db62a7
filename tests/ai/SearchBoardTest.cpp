// The search rows against the plain board: along random games with moves made in every way
// the search makes them, with passes and moves taken back, the rows must hold what the cells
// give from scratch, and the fast move generation and leaf values must equal the plain ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "SearchFixture.h"
#include "ai/Evaluation.h"
#include "ai/MoveOrder.h"
#include "ai/PatternTables.h"
#include "ai/SearchBoard.h"

namespace {

// The rows these tests keep, as a search context keeps its own.
SearchRow rows[PLY_ROWS];

class SearchBoardTest : public ::testing::Test {
protected:
    void SetUp() override { initSearchEngine(); }
};

std::uint64_t discsOf(Color c) {
    std::uint64_t bits = 0;
    for (Square s = A1; s <= H8; ++s) {
        if (isPlayable(s) && board.cells[s] == c) bits |= SQUARE_BITS[s];
    }
    return bits;
}

// The row of the current ply equals the one the cells give.
void expectRowMatchesCells() {
    const SearchRow& row = rows[board.ply];
    EXPECT_EQ(row.discs[BLACK], discsOf(BLACK)) << "ply " << board.ply;
    EXPECT_EQ(row.discs[WHITE], discsOf(WHITE)) << "ply " << board.ply;
    std::uint16_t plain[INDEX_SLOTS];
    computePatternIndices(board.cells, plain);
    // A row loaded from the disc sets, as the solver loads one, into rows of its own.
    static SearchRow fromDiscs[PLY_ROWS];
    loadSearchRowOfDiscs(fromDiscs, board.ply, discsOf(BLACK), discsOf(WHITE));
    for (int u = 0; u < PATTERN_USE_COUNT; ++u) {
        ASSERT_EQ(row.index[u], plain[u]) << "use " << u << " ply " << board.ply;
        ASSERT_EQ(fromDiscs[board.ply].index[u], plain[u]) << "use " << u << " ply " << board.ply;
    }
}

// Everything the search reads at a node, fast form against plain form, for both sides.
void expectNodeMatchesPlain() {
    expectRowMatchesCells();
    for (Color c : {BLACK, WHITE}) {
        ASSERT_EQ(evaluationOfRow(board, rows, c), evaluatePosition(board, c));
        ASSERT_EQ(leafOfRow(board, rows, c), evaluateLeaf(board, c));
        const std::uint64_t legal = searchMoveBits(board, rows, c);
        ASSERT_EQ(legal, mobilityBits(discsOf(c), discsOf(opponent(c))));
        for (Square s = NO_MOVE; s < MAILBOX_SIZE; ++s) {
            ASSERT_EQ(isLegalIn(legal, s), isStoredMoveLegal(board, s, c)) << s;
        }

        board.generateMoves(c);
        const int ply = board.ply;
        const std::vector<Square> plain(board.moveList[ply],
                                        board.moveList[ply] + board.moveListLength[ply] + 1);
        generateSearchMoves(board, legal);
        const std::vector<Square> fast(board.moveList[ply],
                                       board.moveList[ply] + board.moveListLength[ply] + 1);
        ASSERT_EQ(fast, plain);
        EXPECT_EQ(board.moveCursor[ply], MOVE_ORDER_LENGTH);

        for (Square s : std::vector<Square>(plain.begin(), plain.end() - 1)) {
            const std::uint64_t ownBefore = discsOf(c);
            ASSERT_NE(board.makeMoveNoHash(c, s), 0);
            const int value = evaluateLeaf(board, opponent(c));
            const int black = board.discCount[BLACK][board.ply];
            const int white = board.discCount[WHITE][board.ply];
            std::uint16_t index[INDEX_SLOTS];
            computePatternIndices(board.cells, index);
            const std::uint64_t own = discsOf(c), other = discsOf(opponent(c));
            const std::uint64_t flips = own & ~ownBefore & ~SQUARE_BITS[s];
            board.unmakeMoveNoHash(c, s);
            ASSERT_EQ(leafAfterMove(board, rows, c, s), value) << squareName(s);
            ASSERT_EQ(leafAfterFlips(board, rows, c, s, flips), value) << squareName(s);

            // The child's row every way: played on the rows with its flips found or known,
            // and derived from the known flips alone.
            enum class Child { PLAYED, PLAYED_WITH_FLIPS, DERIVED };
            for (const Child way : {Child::PLAYED, Child::PLAYED_WITH_FLIPS, Child::DERIVED}) {
                const int kind = static_cast<int>(way);
                rows[ply + 1] = SearchRow{};
                if (way == Child::DERIVED) {
                    advanceSearchRowByFlips(rows, ply, c, s, flips);
                } else {
                    board.discCount[BLACK][ply + 1] = board.discCount[WHITE][ply + 1] = -1;
                    if (way == Child::PLAYED) {
                        playOnRow(board, rows, c, s);
                    } else {
                        playOnRow(board, rows, c, s, flips);
                    }
                    EXPECT_EQ(board.discCount[BLACK][board.ply], black) << kind;
                    EXPECT_EQ(board.discCount[WHITE][board.ply], white) << kind;
                    takeBackOnRow(board);
                    ASSERT_EQ(board.ply, ply);
                }
                const SearchRow& child = rows[ply + 1];
                EXPECT_EQ(child.discs[c], own) << kind;
                EXPECT_EQ(child.discs[opponent(c)], other) << kind;
                for (int u = 0; u < PATTERN_USE_COUNT; ++u) {
                    ASSERT_EQ(child.index[u], index[u]) << u << " " << kind;
                }
                rows[ply + 1] = SearchRow{};
            }
        }
    }
}

// A move the way the search makes it at a node: with the hash, without it, or (checked and
// taken back at once, as the search does) on the rows alone.
enum class Way { HASHED, UNHASHED };

TEST_F(SearchBoardTest, RowsFollowRandomGamesWithPassesAndTakeBacks) {
    int singlePasses = 0, finished = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        board.resetBoard();
        loadSearchRow(board, rows);
        struct Made {
            Color side;
            Square square;
            Way way;
        };
        std::vector<Made> line;
        Color side = BLACK;
        int passes = 0;
        for (int steps = 0; passes < 2 && steps < 200; ++steps) {
            expectNodeMatchesPlain();
            if (HasFatalFailure()) return;
            // Now and then back up a move or two: the rows below must still hold.
            if (!line.empty() && rng() % 5 == 0) {
                const Made m = line.back();
                line.pop_back();
                if (m.way == Way::HASHED) {
                    board.unmakeMove(m.side, m.square);
                } else {
                    board.unmakeMoveNoHash(m.side, m.square);
                }
                side = m.side;
                passes = 0;
                continue;
            }
            const std::uint64_t legal = searchMoveBits(board, rows, side);
            if (legal == 0) {
                ++passes;  // a pass: same ply, same row
                side = opponent(side);
                singlePasses += searchMoveBits(board, rows, side) != 0;
                continue;
            }
            passes = 0;
            generateSearchMoves(board, legal);
            const Square s = board.moveList[board.ply][rng() % board.moveListLength[board.ply]];
            const Way way = rng() % 2 ? Way::HASHED : Way::UNHASHED;
            if (way == Way::HASHED) {
                board.makeMove(side, s, true);
            } else {
                board.makeMoveNoHash(side, s);
            }
            advanceSearchRow(board, rows, side, s);
            line.push_back({side, s, way});
            side = opponent(side);
        }
        finished += passes == 2;
    }
    EXPECT_GT(singlePasses, 0);
    EXPECT_GT(finished, 0);
}

// Finished boards, wiped-out sides and one disc short of them, written out.
TEST_F(SearchBoardTest, LeavesAtTheEndsOfTheGameMatchThePlainScore) {
    struct Case {
        const char* cells;
        Color side;
    };
    const Case cases[] = {
        // Black's d5 takes white's last disc.
        {"XXXXXXXX" "XXXXXXXX" "XXXXXXXX" "---O----" "--------" "--------" "--------" "--------",
         BLACK},
        // White's h8 fills the board.
        {"XXXXXXXX" "XXXXXXXX" "XXXXXXXX" "XXXXXXXX" "OOOOOOOO" "OOOOOOOO" "OOOOOOOX" "OOOOOOX-",
         WHITE},
        // Black's a1 fills the board and loses by two.
        {"-OXXXXXX" "XXXXXXXX" "XXXXXXXX" "XXXXXXXO" "OOOOOOOO" "OOOOOOOO" "OOOOOOOO" "OOOOOOOO",
         BLACK},
    };
    for (const Case& k : cases) {
        setPosition(k.cells, k.side);
        loadSearchRow(board, rows);
        ASSERT_NE(searchMoveBits(board, rows, k.side), 0u) << k.cells;
        expectNodeMatchesPlain();
    }
}

TEST_F(SearchBoardTest, EachSquareWeighsItsPlaceInEveryUseThatHoldsIt) {
    for (int u = 0; u < PATTERN_USE_COUNT; ++u) {
        const PatternUse& use = PATTERN_USES[u];
        for (Square s = A1; s <= H8; ++s) {
            if (!isPlayable(s)) continue;
            const auto end = use.squares.begin() + use.length;
            const auto at = std::find(use.squares.begin(), end, s);
            const int expected = at == end ? 0 : power3(static_cast<int>(at - use.squares.begin()));
            ASSERT_EQ(DIGIT_WEIGHTS.weight[squareColumn(s) + 8 * squareRow(s)][u], expected)
                << "use " << u << " square " << squareName(s);
        }
    }
}

TEST_F(SearchBoardTest, CompactingByADiscSetEqualsCompactingByTheCells) {
    std::mt19937 rng(3);
    for (int empties : {40, 25, 12}) {
        playRandomly(rng, empties);
        Square order[MOVE_ORDER_LENGTH];
        std::copy_n(defaultMoveOrder.begin(), MOVE_ORDER_LENGTH, order);
        std::shuffle(order, order + MOVE_ORDER_LENGTH, rng);
        std::copy_n(order, MOVE_ORDER_LENGTH, board.moveOrder[board.ply]);
        compactMoveOrder(board, board.ply);
        const std::vector<Square> plain(board.moveOrder[board.ply],
                                        board.moveOrder[board.ply] + MOVE_ORDER_LENGTH);
        std::copy_n(order, MOVE_ORDER_LENGTH, board.moveOrder[board.ply]);
        compactMoveOrder(board, board.ply, discsOf(BLACK) | discsOf(WHITE));
        const std::vector<Square> fast(board.moveOrder[board.ply],
                                       board.moveOrder[board.ply] + MOVE_ORDER_LENGTH);
        EXPECT_EQ(fast, plain);
        EXPECT_NE(fast, std::vector<Square>(order, order + MOVE_ORDER_LENGTH));
    }
}

}  // namespace
