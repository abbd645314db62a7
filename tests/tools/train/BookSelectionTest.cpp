/*
 * Checks how book lines are chosen from game records and packed into a table, using repeatable
 * random openings and three fixed lines. Records feed an opening tree, the tree yields counted
 * lines, and those that are not fixed lines get a weight, are packed and then unpacked again. The
 * number of lines must come out exactly both after the selection and after the packing, and the
 * unpacked lines must replay legally within the length limits. Cutting records at excluded lines
 * and the size of the built-in table are checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "BookSelection.h"
#include "BookTable.h"
#include "TrainTestSupport.h"
#include "ai/BookLines.h"

namespace {

// Opening lines of random games that all start f5, some of them repeated often, so that
// counts differ and tie.
std::vector<MoveLine> randomOpenings(int count, unsigned seed) {
    // Raw generator output taken modulo, rather than a library distribution, gives the same
    // openings for a seed with every standard library.
    std::mt19937 rng(seed);
    std::vector<MoveLine> popular;
    std::vector<MoveLine> out;
    for (int i = 0; i < count; ++i) {
        if (!popular.empty() && rng() % 3 == 0) {
            out.push_back(popular[rng() % popular.size()]);
            continue;
        }
        GamePosition p = GamePosition::start();
        MoveLine moves{toSquare(5, 4)};
        p.play(moves[0]);
        // Between 6 and 17 moves, the f5 included; a game that ends sooner gives a shorter line.
        const int length = 6 + static_cast<int>(rng() % 12);
        while (static_cast<int>(moves.size()) < length && !p.isOver()) {
            // A pass leaves no entry in the line. Without it the move list below would be empty
            // and have no first element to pick.
            if (!p.canMove()) p.pass();
            std::vector<int> bits;
            for (auto m = p.legalMoves(); m; m &= m - 1) bits.push_back(std::countr_zero(m));
            // Mostly the first legal move, so that records share their openings.
            const int bit = bits[rng() % 4 == 0 ? rng() % bits.size() : 0];
            moves.push_back(bitSquare(bit));
            p.play(moves.back());
        }
        out.push_back(moves);
        if (rng() % 5 == 0) popular.push_back(moves);
    }
    return out;
}

const std::vector<MoveLine> FIXED = {
    {56, 66, 34, 57, 65}, {56, 66, 34, 46, 65}, {56, 46, 35, 24, 25, 66, 34}};

TEST(BookSelection, RankedPositionsGiveEveryLineCountExactly) {
    OpeningTree tree;
    for (const MoveLine& m : randomOpenings(3000, 1)) tree.add(m);
    for (int lines : {1, 2, 17, 100, 333, 741}) {
        const auto ranked = tree.rankedLines(lines, BOOK_MIN_LINE, FIXED.front(), FIXED.back());
        ASSERT_EQ(static_cast<int>(ranked.size()), lines);
        std::set<MoveLine> distinct;
        for (const CountedLine& line : ranked) {
            EXPECT_GE(static_cast<int>(line.moves.size()), BOOK_MIN_LINE);
            EXPECT_TRUE(distinct.insert(line.moves).second) << "a line twice";
            EXPECT_GE(line.count, 1);
        }
        // No line is a prefix of another: each ends at a leaf of the kept positions.
        for (const CountedLine& a : ranked) {
            for (const CountedLine& b : ranked) {
                // Lines of equal length are left to the set above. Skipping them and longer ones
                // also keeps std::equal from reading past the end of b.
                if (&a == &b || a.moves.size() >= b.moves.size()) continue;
                EXPECT_FALSE(std::equal(a.moves.begin(), a.moves.end(), b.moves.begin()));
            }
        }
    }
}

TEST(BookSelection, FixedLinesCountOnceAndTheTableKeepsItsLimits) {
    std::vector<MoveLine> records = randomOpenings(3000, 2);
    for (int k = 0; k < 400; ++k) records.push_back(FIXED[k % 2]);  // frequent: among the ranked
    OpeningTree tree;
    for (const MoveLine& m : records) tree.add(m);
    const int wanted = 741;
    const auto chosen = exactLines(tree, wanted, BOOK_MIN_LINE, FIXED);
    int shared = 0;
    for (const CountedLine& line : chosen) {
        shared += std::find(FIXED.begin(), FIXED.end(), line.moves) != FIXED.end();
    }
    EXPECT_GE(shared, 1);
    // Fixed lines found among the ranked ones must not count twice: with 2 of the 3 shared, 740
    // chosen lines give 740 - 2 + 3 = 741.
    EXPECT_EQ(static_cast<int>(chosen.size()) - shared + static_cast<int>(FIXED.size()), wanted);

    // The order matters: two fixed lines come first, the chosen ones follow and the third fixed
    // line closes the list. The checks at the end look for them at these places, so packing must
    // keep the order.
    std::vector<WeightedLine> weighted{{FIXED[0], 39}, {FIXED[1], 34}};
    for (const CountedLine& line : chosen) {
        if (std::find(FIXED.begin(), FIXED.end(), line.moves) == FIXED.end()) {
            weighted.push_back({line.moves, weightForCount(line.count, 1, 500)});
        }
    }
    weighted.push_back({FIXED[2], 39});
    int shortened = 0;
    const auto table = packLines(weighted, shortened);
    ASSERT_EQ(static_cast<int>(table.size()), wanted);
    const auto whole = unpackLines(table);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_LE(table[i].prefixLength, BOOK_MAX_PREFIX);
        // Even a line that shares a long prefix must add at least one move of its own.
        EXPECT_GE(table[i].suffix.size(), 1u);
        EXPECT_LE(static_cast<int>(table[i].suffix.size()), BOOK_MAX_SUFFIX);
        EXPECT_GE(table[i].weight, BOOK_MIN_WEIGHT);
        EXPECT_LE(table[i].weight, BOOK_MAX_WEIGHT);
        EXPECT_GE(static_cast<int>(whole[i].size()), BOOK_MIN_LINE);
        EXPECT_LE(static_cast<int>(whole[i].size()), BOOK_MAX_LINE);
        EXPECT_EQ(whole[i].front(), 56);
        EXPECT_TRUE(replaysLegally(whole[i]));
    }
    EXPECT_EQ(whole.front(), FIXED[0]);
    EXPECT_EQ(whole[1], FIXED[1]);
    EXPECT_EQ(whole.back(), FIXED[2]);
}

TEST(BookSelection, RecordsStopBeforeTheirFirstExcludedMove) {
    std::vector<MoveLine> records = {
        {56, 66, 65, 46, 35}, {56, 66, 65, 47}, {56, 46, 35}, {56, 66, 34}};
    const std::vector<MoveLine> excluded = {{56, 66, 65}, {56, 46, 35, 24}};
    // Two records are shortened. The first two reach 56 66 65 and lose everything from the 65 on,
    // while the third ends one move before the excluded 24 and stays whole.
    EXPECT_EQ(cutExcluded(records, excluded), 2);
    EXPECT_EQ(records[0], (MoveLine{56, 66}));
    EXPECT_EQ(records[1], (MoveLine{56, 66}));
    EXPECT_EQ(records[2], (MoveLine{56, 46, 35}));
    EXPECT_EQ(records[3], (MoveLine{56, 66, 34}));
}

}  // namespace

namespace {

TEST(BookSelection, TheShippedTableHoldsExactly741Lines) {
    EXPECT_EQ(builtInBookLines().size(), 741u);
}

}  // namespace
