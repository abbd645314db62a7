/*
 * Checks the level table against a second statement of it written as rules over ranges of levels,
 * then checks the schedules the engine draws from it. The first test walks the rules and the table
 * side by side and compares both profiles of each level. The schedule tests call setLevel on the
 * shared engine and count the entries. They seed with srand48 first, so that the shuffles repeat
 * from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/LevelTable.h"

namespace {

using Ranks = std::array<int, 4>;
// Percentages by rank, best move first.
constexpr Ranks BEST_ONLY = {100, 0, 0, 0};
constexpr Ranks NO_RANKS = {0, 0, 0, 0};

// Expected midgameDepth, exactEmpties and wldEmpties, in that order, as expectProfile compares
// them.
struct Depths {
    int m, x, w;
};

// The levels first..last: both profiles' limits, the second profile's share of the plies (the
// first takes the rest) and the rank lists.
struct LevelRule {
    int first, last;
    Depths p0, p1;
    // The second profile's percentage as a function of the level. The first profile is expected to
    // have 100 minus this.
    int (*share1)(int level);
    Ranks (*ranks0)(int level);
    Ranks ranks1;
};

int none(int) {
    return 0;
}
Ranks bestOnly(int) {
    return BEST_ONLY;
}
// The best move's share grows by 4 points a level: level 10 gives 40 and 60, level 24 gives 96 and
// 4.
Ranks bestOrSecond(int level) {
    return {4 * level, 100 - 4 * level, 0, 0};
}

// Ranges include both ends and must follow one another without gaps. Within a blended range the
// share climbs with the level: level 60 gives the second profile 4 * (60 - 50) = 40. Depths and
// ranks are compared even where a profile's share is 0, so those columns must match the table too.
const LevelRule LEVEL_RULES[] = {
    {0, 0, {1, 1, 1}, {0, 0, 0}, none, bestOnly, NO_RANKS},
    {1, 24, {1, 1, 1}, {0, 0, 0}, none, bestOrSecond, NO_RANKS},
    {25, 25, {1, 1, 1}, {0, 0, 0}, none, bestOnly, NO_RANKS},
    {26, 49, {1, 1, 1}, {2, 2, 2}, [](int L) { return 4 * (L - 25); }, bestOnly, BEST_ONLY},
    {50, 50, {2, 2, 2}, {3, 3, 3}, none, bestOnly, NO_RANKS},
    {51, 74, {2, 2, 2}, {3, 3, 3}, [](int L) { return 4 * (L - 50); }, bestOnly, BEST_ONLY},
    {75, 75, {3, 3, 3}, {4, 4, 4}, none, bestOnly, NO_RANKS},
    {76, 84, {3, 3, 3}, {4, 4, 4}, [](int L) { return 10 * (L - 75); }, bestOnly, BEST_ONLY},
    {85, 85, {4, 4, 4}, {5, 5, 5}, none, bestOnly, NO_RANKS},
    {86, 91, {4, 4, 4}, {5, 5, 5}, [](int L) { return 10 * (L - 85); }, bestOnly, BEST_ONLY},
    {92, 92, {4, 4, 4}, {5, 5, 5}, [](int) { return 80; }, bestOnly, BEST_ONLY},
    {93, 93, {5, 5, 5}, {0, 0, 0}, none, bestOnly, BEST_ONLY},
    {94, 94, {6, 7, 7}, {0, 0, 0}, none, bestOnly, BEST_ONLY},
    {95, 95, {7, 8, 8}, {0, 0, 0}, none, bestOnly, BEST_ONLY},
    {96, 96, {7, 10, 10}, {0, 0, 0}, none, bestOnly, BEST_ONLY},
    {97, 97, {8, 12, 12}, {0, 0, 0}, none, bestOnly, BEST_ONLY},
    {98, 98, {9, 14, 16}, {0, 0, 0}, none, bestOnly, BEST_ONLY},
    {99, 99, {10, 16, 18}, {0, 0, 0}, none, bestOnly, BEST_ONLY},
    {100, 100, {12, 18, 20}, {0, 0, 0}, none, bestOnly, NO_RANKS},
};

void expectProfile(const LevelProfile& p, Depths d, int share, const Ranks& ranks) {
    EXPECT_EQ(p.midgameDepth, d.m);
    EXPECT_EQ(p.exactEmpties, d.x);
    EXPECT_EQ(p.wldEmpties, d.w);
    EXPECT_EQ(p.profileShare, share);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(p.rankShare[k], ranks[k]) << "rank " << k;
}

}  // namespace

TEST(LevelTable, EveryLevelFollowsItsRule) {
    int level = MIN_LEVEL;
    for (const LevelRule& rule : LEVEL_RULES) {
        // The inner loop leaves level one past the rule's last, so a gap or an overlap shows up at
        // the next rule.
        ASSERT_EQ(rule.first, level) << "the rules must cover every level once, in order";
        for (; level <= rule.last; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            const LevelRow& row = levelTable[level];
            const int share1 = rule.share1(level);
            {
                SCOPED_TRACE("profile 0");
                expectProfile(row[0], rule.p0, 100 - share1, rule.ranks0(level));
            }
            {
                SCOPED_TRACE("profile 1");
                expectProfile(row[1], rule.p1, share1, rule.ranks1);
            }
            // Independent of the rules above: what the schedules are drawn from must add up.
            EXPECT_EQ(row[0].profileShare + row[1].profileShare, SCHEDULE_LENGTH);
            for (const LevelProfile& p : row) {
                // A profile with no share may have all its rank shares at 0, so the sum is
                // required only of profiles in use.
                if (p.profileShare == 0) continue;
                EXPECT_EQ(p.rankShare[0] + p.rankShare[1] + p.rankShare[2] + p.rankShare[3],
                          SCHEDULE_LENGTH);
            }
        }
    }
    EXPECT_EQ(level, LEVEL_COUNT);
}

TEST(LevelSchedule, SchedulesHoldTheLevelsShares) {
    Engine* engine = Engine::getInstance();
    srand48(42);
    engine->setLevel(WHITE, 10);
    // Level 10 uses one profile with ranks split 40 to 60, so the schedule holds rank 0 forty
    // times and rank 1 sixty times. The other profile has no share, and its schedule must stay
    // empty.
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
    // These plies must stay with the first profile whatever the shuffle gave. Level 60 allots 40
    // entries to the second profile, so its count may fall below 40 but not exceed it.
    for (int p = 55; p <= 69; ++p) EXPECT_EQ(profiles[p], 0) << p;
    EXPECT_GT(std::count(profiles.begin(), profiles.end(), 1), 0);
    EXPECT_LE(std::count(profiles.begin(), profiles.end(), 1), 40);
}

TEST(LevelSchedule, LevelsAboveTheTopPlayAsTheTop) {
    Engine* engine = Engine::getInstance();
    srand48(7);
    engine->setLevel(WHITE, 150);
    // Copies, not references: the second setLevel call rebuilds the schedules in place.
    const auto profiles = engine->profileSchedule[WHITE];
    const auto ranks = engine->rankSchedule[WHITE][0];
    EXPECT_EQ(engine->level[WHITE], 100);
    // The same seed again, so that equal levels must give equal shuffles.
    srand48(7);
    engine->setLevel(WHITE, 100);
    EXPECT_EQ(engine->profileSchedule[WHITE], profiles);
    EXPECT_EQ(engine->rankSchedule[WHITE][0], ranks);
}
