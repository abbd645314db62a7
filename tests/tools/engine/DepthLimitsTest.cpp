/*
 * Pins how a protocol depth becomes a playing level with its search limits, how those limits
 * change for scoring, and the text that describes the mapping. The tests start from
 * limitsForDepth, or from the text, and compare with fixed numbers or with the level table.
 */
#include <string>

#include "DepthLimits.h"
#include "NboardTestSupport.h"
#include "engine/LevelTable.h"

namespace {

TEST(DepthLimits, EachDepthGetsTheStrongestFixedLevelNotDeeperThanIt) {
    struct Case {
        int depth, level, midgame, exact, wld;
    };
    // Depths below 1 count as 1. Depth 11 has no level of its own and takes that of depth 10; from
    // 12 on the level stays 100.
    const Case cases[] = {
        {-5, 25, 1, 1, 1},     {1, 25, 1, 1, 1},      {2, 50, 2, 2, 2},        {3, 75, 3, 3, 3},
        {4, 85, 4, 4, 4},      {5, 93, 5, 5, 5},      {6, 94, 6, 7, 7},        {7, 96, 7, 10, 10},
        {8, 97, 8, 12, 12},    {9, 98, 9, 14, 16},    {10, 99, 10, 16, 18},    {11, 99, 10, 16, 18},
        {12, 100, 12, 18, 20}, {60, 100, 12, 18, 20}, {1000, 100, 12, 18, 20},
    };
    for (const Case& c : cases) {
        const SearchLimits l = limitsForDepth(c.depth);
        EXPECT_EQ(l.level, c.level) << c.depth;
        EXPECT_EQ(l.midgameDepth, c.midgame) << c.depth;
        EXPECT_EQ(l.exactEmpties, c.exact) << c.depth;
        EXPECT_EQ(l.wldEmpties, c.wld) << c.depth;
    }
}

TEST(DepthLimits, ChosenLevelsAlwaysPlayTheirBestMoveWithOneProfile) {
    for (int depth = MIN_PROTOCOL_DEPTH; depth <= MAX_PROTOCOL_DEPTH; ++depth) {
        const LevelProfile& p = levelTable[limitsForDepth(depth).level][0];
        // Full shares leave nothing to chance between profiles or between ranked moves.
        EXPECT_EQ(p.profileShare, 100) << depth;
        EXPECT_EQ(p.rankShare[0], 100) << depth;
        EXPECT_LE(p.midgameDepth, depth);
    }
}

TEST(DepthLimits, ScoringHasNoWinDrawLossOnlyZone) {
    const SearchLimits s = scoringLimits(limitsForDepth(9));
    EXPECT_EQ(s.level, 98);
    EXPECT_EQ(s.midgameDepth, 9);
    EXPECT_EQ(s.exactEmpties, 14);
    // Level 98 has 16 here; scoring lowers it to the exact limit.
    EXPECT_EQ(s.wldEmpties, 14);
}

TEST(DepthLimits, MappingTextCoversEveryDepthOnce) {
    const std::string text = depthMappingText();
    EXPECT_EQ(text.rfind("depth 1: level 25 (mid-game 1 plies", 0), 0u) << text;
    EXPECT_NE(text.find("depth 10-11: level 99 (mid-game 10 plies, exact at 16 empties, "
                        "win/draw/loss at 18)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\ndepth 12-60: level 100"), std::string::npos) << text;
    // Depths 1 to 9 take a line each, 10-11 and 12-60 one apiece: 9 + 2 = 11.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
}

}  // namespace
