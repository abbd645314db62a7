#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/LevelTable.h"

TEST(LevelTable, SharesAddUpAndExamplesHold) {
    for (int level = 0; level <= MAX_LEVEL; ++level) {
        const LevelRow& row = levelTable[level];
        EXPECT_EQ(row[0].profileShare + row[1].profileShare, 100) << level;
        for (const LevelProfile& p : row) {
            const int ranks = p.rankShare[0] + p.rankShare[1] + p.rankShare[2] + p.rankShare[3];
            if (p.profileShare > 0) {
                EXPECT_EQ(ranks, 100) << level;
            }
            EXPECT_EQ(p.rankShare[2] + p.rankShare[3], 0) << level;
        }
    }
    struct Example {
        int level, profile, m, x, w, share, rank0;
    } examples[] = {
        {0, 0, 1, 1, 1, 100, 100}, {10, 0, 1, 1, 1, 100, 40},      {25, 0, 1, 1, 1, 100, 100},
        {30, 1, 2, 2, 2, 20, 100}, {50, 1, 3, 3, 3, 0, 0},         {60, 0, 2, 2, 2, 60, 100},
        {60, 1, 3, 3, 3, 40, 100}, {80, 1, 4, 4, 4, 50, 100},      {92, 0, 4, 4, 4, 20, 100},
        {92, 1, 5, 5, 5, 80, 100}, {94, 0, 6, 7, 7, 100, 100},     {98, 0, 9, 14, 16, 100, 100},
        {99, 1, 0, 0, 0, 0, 100},  {100, 0, 12, 18, 20, 100, 100}, {100, 1, 0, 0, 0, 0, 0},
    };
    for (const Example& e : examples) {
        const LevelProfile& p = levelTable[e.level][e.profile];
        EXPECT_EQ(p.midgameDepth, e.m) << e.level;
        EXPECT_EQ(p.exactEmpties, e.x) << e.level;
        EXPECT_EQ(p.wldEmpties, e.w) << e.level;
        EXPECT_EQ(p.profileShare, e.share) << e.level;
        EXPECT_EQ(p.rankShare[0], e.rank0) << e.level;
    }
    EXPECT_EQ(levelTable[10][0].rankShare[1], 60);
}

TEST(LevelSchedule, SchedulesHoldTheLevelsShares) {
    Engine* engine = Engine::getInstance();
    srand48(42);
    engine->setLevel(WHITE, 10);
    const auto& ranks = engine->rankSchedule[WHITE][0];
    ASSERT_EQ(ranks.size(), 100u);
    EXPECT_EQ(std::count(ranks.begin(), ranks.end(), 0), 40);
    EXPECT_EQ(std::count(ranks.begin(), ranks.end(), 1), 60);
    EXPECT_FALSE(std::is_sorted(ranks.begin(), ranks.end()));  // shuffled
    EXPECT_TRUE(engine->rankSchedule[WHITE][1].empty());
    EXPECT_EQ(engine->level[WHITE], 10);

    engine->setLevel(BLACK, 60);
    const auto& profiles = engine->profileSchedule[BLACK];
    ASSERT_EQ(profiles.size(), 100u);
    for (int p = 55; p <= 69; ++p) EXPECT_EQ(profiles[p], 0) << p;
    EXPECT_GT(std::count(profiles.begin(), profiles.end(), 1), 0);
    EXPECT_LE(std::count(profiles.begin(), profiles.end(), 1), 40);
}

TEST(LevelSchedule, LevelsAboveTheTopPlayAsTheTop) {
    Engine* engine = Engine::getInstance();
    srand48(7);
    engine->setLevel(WHITE, 150);
    const auto profiles = engine->profileSchedule[WHITE];
    const auto ranks = engine->rankSchedule[WHITE][0];
    EXPECT_EQ(engine->level[WHITE], 100);
    srand48(7);
    engine->setLevel(WHITE, 100);
    EXPECT_EQ(engine->profileSchedule[WHITE], profiles);
    EXPECT_EQ(engine->rankSchedule[WHITE][0], ranks);
}
