/*
 * Checks how the player's progress is kept in memory, written to the settings file and read back,
 * also when the stored data is damaged. A test changes GameData directly, or plants values through
 * my::UserDefault or, one layer lower, raw entries through fw::Settings, and flushes them to the
 * file. launch() then drops the singletons and loads again, so what the test sees afterwards has
 * come through the file. stored() and expectPlayable() judge the outcome. The singletons are
 * shared state: after a restart, pointers have to be fetched again, and tests that loop over cases
 * must overwrite or remove what the previous case left in the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/GameData.h"
#include "data/UserDefault.h"
#include "fw/KeptFile.h"
#include "fw/Log.h"
#include "fw/Settings.h"

namespace {

using Progress = DataTest;

// The pair kept for a level, winner's discs first. Levels count from 1, so level 5 is at bytes 8
// and 9 of the table. The index is not checked: the level must be 1 to 100.
std::pair<int, int> stored(const GameData* data, int level) {
    return {data->disk[2 * (level - 1)], data->disk[2 * (level - 1) + 1]};
}

// Progress after launching on whatever the settings file holds.
GameData* launch() {
    // The restart comes first so that nothing held in memory can pass for something read from the
    // file. Changes that were not saved are lost here, and the pointer returned replaces any the
    // caller had.
    DataTest::restart();
    GameData* data = GameData::getInstance();
    data->load();
    return data;
}

// Whatever was loaded, the game can go on.
void expectPlayable(const GameData* data) {
    // These bounds hold for any input, so tests can apply them to damage whose exact result they
    // do not predict.
    EXPECT_GE(data->highestLevel, 1);
    EXPECT_LE(data->highestLevel, 100);
    EXPECT_GE(data->getGames(), 0);
    for (int level = 1; level <= 100; ++level) {
        auto [w, l] = stored(data, level);
        // The pair 0-0 marks a level never won. It has to be let through separately, because a win
        // needs the loser to have fewer discs than the winner.
        bool never = w == 0 && l == 0;
        EXPECT_TRUE(never || (l >= 0 && l < w && w + l <= 64)) << level << ": " << w << "-" << l;
        EXPECT_GE(data->getStar(level), 0);
        EXPECT_LE(data->getStar(level), 3);
    }
    EXPECT_GE(data->getStarAll(), 0);
    // The total stops below the highest level, which is at most 100 here, so at most 99 levels
    // give three stars each.
    EXPECT_LE(data->getStarAll(), 3 * 99);
}

TEST_F(Progress, FreshInstall) {
    GameData* data = launch();
    EXPECT_EQ(data->highestLevel, 1);
    EXPECT_EQ(data->currentLevel, 1);
    EXPECT_EQ(data->colorToggle, 0);
    EXPECT_TRUE(data->sound);
    EXPECT_FALSE(data->signInTried);
    EXPECT_FALSE(data->playedGame);
    EXPECT_EQ(data->getGames(), 0);
    // The count is held combined with the mask by exclusive or, so a count of zero shows as the
    // mask itself.
    EXPECT_EQ(data->games, my::GAMES_MASK);
    for (int level = 1; level <= 100; ++level) EXPECT_EQ(data->getStar(level), 0);
    EXPECT_EQ(data->getStarAll(), 0);
}

// The steps build on each other: each pair is offered against the win the steps before it left, so
// their order matters. A win without any disc for the loser ranks above any margin, and otherwise
// only a strictly larger margin replaces the kept win.
TEST_F(Progress, BestWinRules) {
    GameData* data = GameData::getInstance();
    const struct {
        int a, b;
        std::pair<int, int> kept;
    } steps[] = {
        {40, 24, {40, 24}},  // first win
        {30, 20, {40, 24}},  // margin 10 does not beat 16
        {24, 40, {40, 24}},  // the same margin keeps the older win, in either order
        {20, 44, {44, 20}},  // margin 24 beats 16
        {10, 0, {10, 0}},    // a wipe-out replaces a larger margin
        {60, 4, {10, 0}},    // margin 56 does not beat a wipe-out
        {0, 13, {13, 0}},    // a wipe-out replaces a wipe-out
    };
    for (const auto& s : steps) {
        data->setDisk(5, s.a, s.b);
        EXPECT_EQ(stored(data, 5), s.kept) << s.a << "-" << s.b;
    }
    // The neighbours are checked too, since a wrong index would write into another level's pair.
    for (int level = 1; level <= 100; ++level) {
        if (level == 5) continue;
        EXPECT_EQ(stored(data, level), std::make_pair(0, 0)) << level;
    }
}

// Winning a level again never takes stars away.
TEST_F(Progress, StarsOfALevelNeverDrop) {
    GameData* data = GameData::getInstance();
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        int loser = static_cast<int>(random() % 20);
        // Keeps the result a possible win: the winner has at least one disc more than the loser
        // and the two never exceed 64. With a loser of 19 the remainder is 0 to 25, so the winner
        // has 20 to 45, and 45 + 19 = 64.
        int winner = loser + 1 + static_cast<int>(random() % (64 - 2 * loser));
        int before = data->getStar(9);
        data->setDisk(9, winner, loser);
        EXPECT_GE(data->getStar(9), before) << winner << "-" << loser;
        // The kept win must also be worth at least the stars of the one just offered, so a refused
        // win can never have been the better one in stars.
        EXPECT_GE(data->getStar(9), GameData::calcStar(winner, loser)) << winner << "-" << loser;
    }
}

TEST_F(Progress, BestWinComparesSignedBytes) {
    GameData* data = GameData::getInstance();
    data->setDisk(1, 33, 31);
    // The margin grows from 2 to 4, so this replaces the first win and is what the impossible
    // results below must leave in place.
    data->setDisk(1, 34, 30);
    EXPECT_EQ(stored(data, 1), std::make_pair(34, 30));
    // Counts above 64 or a draw are no game's result and change nothing.
    data->setDisk(1, 200, 10);
    // 33 and 32 make 65 discs, one more than the board has, although both counts are possible by
    // themselves.
    data->setDisk(1, 33, 32);
    data->setDisk(1, 32, 32);
    data->setDisk(1, -1, 40);
    EXPECT_EQ(stored(data, 1), std::make_pair(34, 30));
}

// Both ways into the table by level, setDisk() and getStar(), have to refuse levels outside 1 to
// 100. The extreme integers are included because an index like 2 * (level - 1) would overflow
// before it could be compared with the table's size.
TEST_F(Progress, LevelsOutsideTheTableAreIgnored) {
    GameData* data = GameData::getInstance();
    signed char before[GameData::DISK_BYTES];
    std::memcpy(before, data->disk, sizeof before);
    for (int level : {0, -1, 101, 1000, INT_MIN, INT_MAX}) {
        data->setDisk(level, 40, 24);
        EXPECT_EQ(data->getStar(level), 0) << level;
    }
    EXPECT_EQ(std::memcmp(before, data->disk, sizeof before), 0);
    // Level 100 is the last valid one; it shows that the range check does not cut off the end of
    // the table.
    data->setDisk(100, 40, 0);
    EXPECT_EQ(stored(data, 100), std::make_pair(40, 0));
}

// Writes the bytes straight into the table, so the stars are computed from the pair alone, without
// the rules setDisk() applies. The cases sit on the borders: a margin of 11 gives one star, 12 and
// 17 give two, 18 gives three, and a loser without discs gives three whatever the margin, as 10-0
// shows.
TEST_F(Progress, StarsOfAStoredWin) {
    GameData* data = GameData::getInstance();
    const struct {
        int w, l, stars;
    } cases[] = {{40, 24, 2}, {44, 20, 3}, {33, 31, 1}, {10, 0, 3},  {0, 0, 0},
                 {38, 26, 2}, {37, 26, 1}, {41, 23, 3}, {40, 23, 2}, {64, 0, 3}};
    for (const auto& c : cases) {
        data->disk[0] = static_cast<signed char>(c.w);
        data->disk[1] = static_cast<signed char>(c.l);
        EXPECT_EQ(data->getStar(1), c.stars) << c.w << "-" << c.l;
    }
}

// calcStar() takes the two counts in either order and does not ask whether the result was a win:
// the draw 32-32 gets one star. The test for never having won is therefore getStar()'s to make.
TEST_F(Progress, StarsOfAnyPair) {
    const struct {
        int a, b, stars;
    } cases[] = {
        {0, 0, 3},   {10, 0, 3},  {0, 10, 3},  {64, 0, 3},  {41, 23, 3}, {23, 41, 3}, {40, 23, 2},
        {38, 26, 2}, {26, 38, 2}, {37, 26, 1}, {33, 31, 1}, {31, 33, 1}, {32, 32, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameData::calcStar(c.a, c.b), c.stars) << c.a << "-" << c.b;
    // A never-won level has no stars, although its pair (0, 0) has three.
    EXPECT_EQ(GameData::getInstance()->getStar(7), 0);
}

// Sums the stars of the levels below the highest one. With the highest at 4 that is 2 + 3 + 1 = 6,
// at 5 it is 9, and at 6 it stays 9 because level 5 was never won.
TEST_F(Progress, StarTotalCountsTheClearedLevels) {
    GameData* data = GameData::getInstance();
    data->setDisk(1, 40, 24);  // 2
    data->setDisk(2, 44, 20);  // 3
    data->setDisk(3, 33, 31);  // 1
    data->setDisk(4, 10, 0);   // 3
    const struct { int highest, total; } cases[] = {{1, 0}, {2, 2}, {3, 5}, {4, 6}, {5, 9}, {6, 9}};
    for (const auto& c : cases) {
        data->highestLevel = c.highest;
        EXPECT_EQ(data->getStarAll(), c.total) << c.highest;
    }
    // The highest unlocked level never counts, also when it is level 100 and was won.
    for (int level = 1; level <= 100; ++level) data->setDisk(level, 50, 10);
    data->highestLevel = 100;
    EXPECT_EQ(data->getStarAll(), 3 * 99);
    // A level in memory beyond the table counts no further than it.
    data->highestLevel = 1000;
    EXPECT_EQ(data->getStarAll(), 3 * 100);
}

TEST_F(Progress, GamesCounterIsHeldMasked) {
    GameData* data = GameData::getInstance();
    // With a mask of zero the held number would equal the count, and the comparisons below would
    // prove nothing.
    ASSERT_NE(my::GAMES_MASK, 0);
    for (int count : {1, 2, 3, 1000}) {
        data->setGames(count - 1);
        data->addGame();
        EXPECT_EQ(data->getGames(), count);
        EXPECT_EQ(data->games, count ^ my::GAMES_MASK);
        EXPECT_NE(data->games, count);
    }
    // One more than INT_MAX would overflow a signed integer, and a negative count is one that
    // loading refuses.
    data->setGames(INT_MAX);
    data->addGame();
    EXPECT_EQ(data->getGames(), INT_MAX) << "the count stops rather than wrapping negative";
}

// Splits the fields into those that survive a launch and those that do not, then looks at the
// store itself. A field added to the progress belongs in one of the two groups.
TEST_F(Progress, SaveAndLoad) {
    {
        GameData* data = launch();
        data->highestLevel = 37;
        data->currentLevel = 12;
        data->colorToggle = 1;
        data->playedGame = true;
        data->setDisk(1, 40, 24);
        data->setDisk(36, 13, 0);
        data->setGames(123);
        data->sound = false;
        data->signInTried = true;
        ASSERT_TRUE(data->save());
    }
    GameData* data = launch();
    EXPECT_EQ(data->highestLevel, 37);
    EXPECT_EQ(stored(data, 1), std::make_pair(40, 24));
    EXPECT_EQ(stored(data, 36), std::make_pair(13, 0));
    EXPECT_EQ(stored(data, 2), std::make_pair(0, 0));
    EXPECT_EQ(data->getGames(), 123);
    EXPECT_FALSE(data->sound);
    EXPECT_TRUE(data->signInTried);
    // Not stored: back to their defaults.
    EXPECT_EQ(data->currentLevel, 1);
    EXPECT_EQ(data->colorToggle, 0);
    EXPECT_FALSE(data->playedGame);

    // What reached the store: the plain count under both keys, and the 200-byte record.
    my::UserDefault* store = my::UserDefault::getInstance();
    // The defaults passed in these reads differ from the values expected, so a key that was never
    // written fails the check.
    EXPECT_EQ(store->getIntegerForKey("drk_level", 0), 37);
    EXPECT_EQ(store->getIntegerForKey("drk_games1", 0), 123);
    EXPECT_EQ(store->getIntegerForKey("drk_games2", 0), 123);
    // Two bytes for each of the 100 levels.
    EXPECT_EQ(store->getDataForKey("drk_disk", {}).size(), 200u);
    EXPECT_FALSE(store->getBoolForKey("drk_sound", true));
    EXPECT_TRUE(store->getBoolForKey("drk_signtry", false));
}

TEST_F(Progress, SettingsFileHoldsOnlyHashedNames) {
    GameData* data = launch();
    data->highestLevel = 5;
    data->setGames(7);
    ASSERT_TRUE(data->save());
    std::string file = readSettingsFile();
    std::vector<SettingsEntry> entries = parseSettings(file);
    // The six entries are the level, the two copies of the games count, the disc record, the sound
    // and the sign-in flag.
    ASSERT_EQ(entries.size(), 6u);
    for (const SettingsEntry& e : entries) {
        // A stored name is the letter k followed by eight lowercase hexadecimal digits.
        EXPECT_EQ(e.key.size(), 9u) << e.key;
        EXPECT_EQ(e.key[0], 'k') << e.key;
        EXPECT_EQ(e.key.find_first_not_of("0123456789abcdef", 1), std::string::npos) << e.key;
        // The level 5 and the count 7 must not be readable as such in the file, although
        // my::UserDefault hands them back as plain numbers.
        EXPECT_NE(e.value, "5");
        EXPECT_NE(e.value, "7");
    }
    EXPECT_EQ(file.find("drk_"), std::string::npos);
}

// Two copies that differ, or that agree on a negative number, load as zero. Agreement alone is not
// enough: -3 twice is refused too.
TEST_F(Progress, GamesCopiesMustAgree) {
    const struct {
        int games1, games2, loaded;
    } cases[] = {{7, 7, 7},
                 {7, 8, 0},
                 {8, 7, 0},
                 {0, 0, 0},
                 {100000, 100000, 100000},
                 {-3, -3, 0},
                 {INT_MIN, INT_MIN, 0}};
    for (const auto& c : cases) {
        my::UserDefault* store = my::UserDefault::getInstance();
        store->setIntegerForKey("drk_games1", c.games1);
        store->setIntegerForKey("drk_games2", c.games2);
        ASSERT_TRUE(store->flush());
        GameData* data = launch();
        EXPECT_EQ(data->getGames(), c.loaded) << c.games1 << "/" << c.games2;
        // The next save makes both copies the new count again.
        data->addGame();
        ASSERT_TRUE(data->save());
        data = launch();
        // Had the save renewed only one copy, the two would disagree and this launch would not
        // find the new count.
        EXPECT_EQ(data->getGames(), c.loaded + 1) << c.games1 << "/" << c.games2;
        restart();
    }
}

// Damage to one stored value, written as a settings file of the right shape would hold it.
TEST_F(Progress, HighestLevelOutOfRangeFollowsTheWins) {
    const struct {
        int stored;
        int wonLevels;  // levels 1..n hold a win
        int loaded;
    } cases[] = {{0, 0, 1},       {-7, 0, 1}, {101, 0, 1},   {INT_MAX, 0, 1},
                 {INT_MIN, 0, 1}, {0, 4, 5},  {1000, 4, 5},  {101, 99, 100},
                 {101, 100, 100}, {1, 4, 1},  {100, 0, 100}, {57, 3, 57}};
    for (const auto& c : cases) {
        {
            GameData* data = launch();
            for (int level = 1; level <= c.wonLevels; ++level) data->setDisk(level, 40, 24);
            ASSERT_TRUE(data->save());
            // Has to come after save(), which writes the level from memory under the same key and
            // would undo the planted value.
            my::UserDefault::getInstance()->setIntegerForKey("drk_level", c.stored);
            ASSERT_TRUE(my::UserDefault::getInstance()->flush());
        }
        GameData* data = launch();
        EXPECT_EQ(data->highestLevel, c.loaded) << c.stored << " with " << c.wonLevels;
        expectPlayable(data);
        restart();
        // Without this the wins of one case would still be in the file for the next, which counts
        // on having only its own.
        std::filesystem::remove(settingsPath());
    }
}

TEST_F(Progress, DiscRecordOfTheWrongSizeIsIgnored) {
    // Two sizes lie right beside the correct 200, and 400 is a whole multiple of it, so neither a
    // minimum length nor divisibility is enough to accept a record.
    for (size_t size : {0u, 1u, 2u, 199u, 201u, 400u}) {
        my::UserDefault::getInstance()->setDataForKey("drk_disk", std::vector<uint8_t>(size, 40));
        ASSERT_TRUE(my::UserDefault::getInstance()->flush());
        // launch() is not used here, because the win for level 3 has to be in memory before load()
        // runs. That it is still there afterwards shows that a refused record leaves the table as
        // it was instead of clearing it.
        restart();
        GameData* data = GameData::getInstance();
        data->setDisk(3, 40, 24);  // what the record would replace
        data->load();
        EXPECT_EQ(stored(data, 3), std::make_pair(40, 24)) << size;
        EXPECT_EQ(stored(data, 1), std::make_pair(0, 0)) << size;
        restart();
    }
}

TEST_F(Progress, DiscRecordTextThatIsNoRecord) {
    my::UserDefault* store = my::UserDefault::getInstance();
    std::vector<uint8_t> good(200, 0);
    good[0] = 40;
    good[1] = 24;
    store->setDataForKey("drk_disk", good);
    std::string name = store->getKeyName("drk_disk");
    std::string letters = fw::Settings::getInstance()->getString(name);
    // 200 bytes are 66 groups of three and two bytes over. At four characters a group that makes
    // 67 * 4 = 268, the last of them a pad.
    ASSERT_EQ(letters.size(), 268u);
    const struct {
        const char* what;
        std::string text;
        bool recordKept;
    } cases[] = {
        {"single letter before the pad", letters.substr(0, 265) + "=", false},
        {"no letters at all", "!!!!<>", false},
        {"cut short", letters.substr(0, 200), false},
        {"doubled", letters.substr(0, 267) + letters, false},
        {"line breaks inside", letters.substr(0, 100) + "\n" + letters.substr(100), true},
        {"junk after the pad", letters + "garbage", true},
    };
    for (const auto& c : cases) {
        // Goes below my::UserDefault, which would encode the value itself, to put the text under
        // the stored name exactly as written.
        fw::Settings::getInstance()->setString(name, c.text);
        ASSERT_TRUE(fw::Settings::getInstance()->flush());
        // Keeps what loading prints about the damage out of the test's output. The test framework
        // allows one capture per stream at a time, so both have to be ended before the next case.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        GameData* data = launch();
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(stored(data, 1), c.recordKept ? std::make_pair(40, 24) : std::make_pair(0, 0))
            << c.what;
        expectPlayable(data);
        store = my::UserDefault::getInstance();
    }
}

// The lines the progress logs while `f` runs.
template <class F>
std::vector<std::string> progressLog(F&& f) {
    // Only lines tagged "progress" are collected, so messages from other parts do not count. The
    // function passed in must not capture the output itself, since both streams are already being
    // captured here.
    std::vector<std::string> lines;
    fw::setLogHandler([&](fw::LogPriority, const std::string& tag, const std::string& line) {
        if (tag == "progress") lines.push_back(line);
    });
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    f();
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // The handler refers to the local list, so it has to be removed before the function returns.
    fw::setLogHandler(nullptr);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// A character of the record's text turned into one outside the alphabet costs only the
// levels whose bytes take bits of it (letter j of group g: bytes 3g + j - 1 and 3g + j).
TEST_F(Progress, DiscRecordDamagedInPlaceKeepsTheLevelsItDoesNotTouch) {
    std::vector<uint8_t> record(200, 0);
    // Gives a possible win for any level, at most 59-4, and never 0-0. A level that reads as 0-0
    // afterwards can then only have been lost.
    auto win = [](int level) { return std::make_pair(40 + level % 20, level % 5); };
    for (int level = 1; level <= 100; ++level) {
        record[2 * (level - 1)] = static_cast<uint8_t>(win(level).first);
        record[2 * (level - 1) + 1] = static_cast<uint8_t>(win(level).second);
    }
    my::UserDefault* store = my::UserDefault::getInstance();
    store->setDataForKey("drk_disk", record);
    const std::string name = store->getKeyName("drk_disk");
    const std::string letters = fw::Settings::getInstance()->getString(name);
    ASSERT_EQ(letters.size(), 268u);
    const struct {
        const char* what;
        std::vector<std::pair<size_t, char>> damage;
        std::vector<int> lost;  // every level when the record cannot be placed
        const char* logged;
    } cases[] = {
        {"the first letter", {{0, '*'}}, {1}, "1(unreadable)"},
        {"a group's second letter", {{5, '#'}}, {2, 3}, "2(unreadable) 3(unreadable)"},
        {"the last letter", {{266, '.'}}, {100}, "100(unreadable)"},
        {"two letters far apart", {{7, '*'}, {100, '*'}}, {3, 38}, "3(unreadable) 38(unreadable)"},
        {"a pad in the middle", {{100, '='}}, {}, "75 bytes"},
    };
    for (const auto& c : cases) {
        // Starts from the undamaged text again, so losses do not add up over the cases.
        std::string text = letters;
        for (auto [at, ch] : c.damage) text[at] = ch;
        fw::Settings::getInstance()->setString(name, text);
        ASSERT_TRUE(fw::Settings::getInstance()->flush());
        GameData* data = nullptr;
        std::vector<std::string> log = progressLog([&] { data = launch(); });
        for (int level = 1; level <= 100; ++level) {
            bool lost =
                c.lost.empty() || std::find(c.lost.begin(), c.lost.end(), level) != c.lost.end();
            EXPECT_EQ(stored(data, level), lost ? std::make_pair(0, 0) : win(level))
                << c.what << ", level " << level;
        }
        EXPECT_NE(joined(log).find(c.logged), std::string::npos) << c.what << ":\n" << joined(log);
        expectPlayable(data);
        // The next save writes a whole record of what was kept.
        ASSERT_TRUE(data->save());
        // A launch without any message shows that the save replaced the damaged text; otherwise
        // the same levels would be reported again.
        EXPECT_TRUE(progressLog([] { launch(); }).empty()) << c.what;
        store = my::UserDefault::getInstance();
    }
}

// One damaged copy of the games count leaves the other to be believed; two copies that are
// both believable but disagree cannot be told apart. Every drop is logged.
TEST_F(Progress, GamesCopiesOneDamaged) {
    const std::optional<int> none;
    const struct {
        std::optional<int> games1, games2;
        int loaded;
        bool logged;
    } cases[] = {
        {7, none, 7, true},
        {none, 7, 7, true},
        {7, -5, 7, true},
        {INT_MIN, 7, 7, true},
        {7, 2000000000, 7, true},
        {12, 12, 12, false},
        {7, 8, 0, true},
        {-1, -1, 0, true},
        {none, -4, 0, true},
        {none, none, 0, false},
        {10000000, none, 10000000, true},
    };
    for (const auto& c : cases) {
        my::UserDefault* store = my::UserDefault::getInstance();
        fw::Settings* settings = fw::Settings::getInstance();
        const char* keys[] = {"drk_games1", "drk_games2"};
        const std::optional<int>* values[] = {&c.games1, &c.games2};
        // Each case sets or removes both keys, so no copy from the case before can remain. The
        // double asterisk goes through the pointer first and then through the optional.
        for (int i = 0; i < 2; ++i) {
            if (*values[i])
                store->setIntegerForKey(keys[i], **values[i]);
            else
                settings->remove(store->getKeyName(keys[i]));
        }
        ASSERT_TRUE(store->flush());
        GameData* data = nullptr;
        std::vector<std::string> log = progressLog([&] { data = launch(); });
        const std::string what = (c.games1 ? std::to_string(*c.games1) : "none") + "/" +
                                 (c.games2 ? std::to_string(*c.games2) : "none");
        EXPECT_EQ(data->getGames(), c.loaded) << what;
        EXPECT_EQ(!log.empty(), c.logged) << what << ":\n" << joined(log);
        restart();
    }
}

// A frame that changed nothing stored writes nothing; one that changed anything stored
// writes it all, as save() does.
TEST_F(Progress, SaveIfChangedWritesOnlyChanges) {
    // The functions capture nothing, which is what lets them be stored as plain function pointers.
    // A newly stored field needs a row here, or a change to it that is never written would go
    // unnoticed.
    const struct {
        const char* what;
        void (*change)(GameData*);
        void (*expect)(const GameData*);
    } cases[] = {
        {"highest level", [](GameData* d) { d->highestLevel = 7; },
         [](const GameData* d) { EXPECT_EQ(d->highestLevel, 7); }},
        {"best win", [](GameData* d) { d->setDisk(4, 40, 2); },
         [](const GameData* d) { EXPECT_EQ(stored(d, 4), std::make_pair(40, 2)); }},
        {"games", [](GameData* d) { d->addGame(); },
         [](const GameData* d) { EXPECT_EQ(d->getGames(), 1); }},
        {"sound", [](GameData* d) { d->sound = false; },
         [](const GameData* d) { EXPECT_FALSE(d->sound); }},
        {"sign-in tried", [](GameData* d) { d->signInTried = true; },
         [](const GameData* d) { EXPECT_TRUE(d->signInTried); }},
    };
    for (const auto& c : cases) {
        GameData* data = launch();
        // Nothing stored changes with these: no file appears.
        data->currentLevel = 9;
        data->colorToggle = 1;
        data->playedGame = true;
        // True means that nothing failed, not that something was written; the absent file is what
        // shows that no write took place.
        EXPECT_TRUE(data->saveIfChanged());
        EXPECT_FALSE(std::filesystem::exists(settingsPath())) << c.what;
        c.change(data);
        EXPECT_TRUE(data->saveIfChanged());
        SCOPED_TRACE(c.what);
        c.expect(launch());
        // The check that no file appears needs the next case to start without one.
        std::filesystem::remove(settingsPath());
    }
}

// A save that failed is not tried again every frame, only after the next change.
TEST_F(Progress, SaveIfChangedDoesNotRetryAFailureUntilTheNextChange) {
    GameData* data = launch();
    // A directory under that name cannot be opened as a file, so the save fails before it touches
    // the settings file.
    std::filesystem::create_directory(fw::KeptFile::temporaryName(settingsPath()));  // no temporary file can be made
    int errors = 0;
    fw::setLogHandler([&](fw::LogPriority p, const std::string&, const std::string&) {
        errors += p == fw::LogPriority::Error;
    });
    data->sound = false;
    EXPECT_FALSE(data->saveIfChanged());
    EXPECT_EQ(errors, 1);
    // Nothing has changed since the failed attempt, so no second one is made: the call reports
    // success and the number of errors stays at one.
    EXPECT_TRUE(data->saveIfChanged());
    EXPECT_EQ(errors, 1);
    // This is the value the launch began with, yet it counts as a change, because the comparison
    // is with the values of the last attempt and not with those last loaded.
    data->sound = true;
    EXPECT_FALSE(data->saveIfChanged());
    EXPECT_EQ(errors, 2);
    fw::setLogHandler(nullptr);
    // Removes the empty directory, so that the last change can be written.
    std::filesystem::remove(fw::KeptFile::temporaryName(settingsPath()));
    data->sound = false;
    EXPECT_TRUE(data->saveIfChanged());
    EXPECT_FALSE(launch()->sound);
}

// Plants one pair per level, starting at level 1. A pair is kept if the loser's count is not
// negative, is below the winner's, and the two make at most 64: 40-24 passes, 40-25 has 65 discs,
// and 24-40 is not turned round but dropped.
TEST_F(Progress, ImpossiblePairsCountAsNeverWon) {
    const struct {
        int w, l;
        bool kept;
    } cases[] = {{40, 24, true},  {64, 0, true},   {1, 0, true},    {33, 31, true},
                 {24, 40, false}, {32, 32, false}, {0, 5, false},   {65, 0, false},
                 {40, 25, false}, {-3, -5, false}, {10, -2, false}, {127, 127, false}};
    std::vector<uint8_t> record(200, 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        record[2 * i] = static_cast<uint8_t>(cases[i].w);
        record[2 * i + 1] = static_cast<uint8_t>(cases[i].l);
    }
    my::UserDefault::getInstance()->setDataForKey("drk_disk", record);
    // The star total counts the levels below the highest, so 13 takes in exactly the twelve
    // planted pairs.
    my::UserDefault::getInstance()->setIntegerForKey("drk_level", 13);
    ASSERT_TRUE(my::UserDefault::getInstance()->flush());
    GameData* data = launch();
    int total = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        int level = static_cast<int>(i) + 1;
        auto expected =
            cases[i].kept ? std::make_pair(cases[i].w, cases[i].l) : std::make_pair(0, 0);
        EXPECT_EQ(stored(data, level), expected) << cases[i].w << "-" << cases[i].l;
        // The kept pairs give 2 + 3 + 3 + 1 = 9 stars.
        total += cases[i].kept ? GameData::calcStar(cases[i].w, cases[i].l) : 0;
    }
    EXPECT_EQ(data->getStarAll(), total);
    expectPlayable(data);
}

// An entry is stored together with its kind, and a read that expects another kind gets the
// default, even where the text "9" would make a valid level. The first games count is a
// floating-point number and the second is missing, so the count is zero.
TEST_F(Progress, ValuesOfAnotherKindReadAsAbsent) {
    my::UserDefault* store = my::UserDefault::getInstance();
    fw::Settings* settings = fw::Settings::getInstance();
    settings->setString(store->getKeyName("drk_level"), "9");
    settings->setString(store->getKeyName("drk_sound"), "x");
    settings->setInteger(store->getKeyName("drk_disk"), 5);
    settings->setDouble(store->getKeyName("drk_games1"), 3.0);
    ASSERT_TRUE(settings->flush());
    GameData* data = launch();
    EXPECT_EQ(data->highestLevel, 1);
    EXPECT_TRUE(data->sound);
    EXPECT_EQ(data->getGames(), 0);
    expectPlayable(data);
}

// Damage to the file itself: the framework sets it aside and the game starts from defaults;
// the next save writes a sound file again.
TEST_F(Progress, UnreadableSettingsFile) {
    GameData* data = launch();
    // A level other than the default is saved first, so that anything surviving from before the
    // damage would show up as 9 instead of 1.
    data->highestLevel = 9;
    ASSERT_TRUE(data->save());
    std::string good = readSettingsFile();
    // The two integer entries are well formed as markup but hold no usable number: one goes on
    // with letters, the other does not fit into 32 bits.
    const std::string cases[] = {
        "",
        "not xml at all \x01\x02\xff",
        "<settings><integer key=\"k00000000\" value=\"12abc\"/></settings>",
        "<settings><integer key=\"k00000000\" value=\"99999999999\"/></settings>",
        "<other/>",
    };
    for (const std::string& text : cases) {
        restart();
        writeSettingsFile(text);
        data = launch();
        EXPECT_EQ(data->highestLevel, 1) << text;
        expectPlayable(data);
        data->highestLevel = 4;
        ASSERT_TRUE(data->save());
        EXPECT_EQ(launch()->highestLevel, 4);
    }
}

// A save cut off by a kill leaves at most a partial temporary file beside the last complete
// save; launching reads the complete one.
TEST_F(Progress, KilledSaveLeavesTheLastCompleteOne) {
    GameData* data = launch();
    data->highestLevel = 21;
    data->setGames(30);
    ASSERT_TRUE(data->save());
    std::string complete = readSettingsFile();
    // The stream is a temporary that ends with this statement, so the partial file is written and
    // closed before the launch.
    std::ofstream(fw::KeptFile::temporaryName(settingsPath()), std::ios::binary) << complete.substr(0, 40);
    data = launch();
    EXPECT_EQ(data->highestLevel, 21);
    EXPECT_EQ(data->getGames(), 30);
    // And the next save goes through regardless of the leftover.
    data->highestLevel = 22;
    // The leftover must not block the save: a temporary file that already exists has to be
    // replaced.
    ASSERT_TRUE(data->save());
    EXPECT_EQ(launch()->highestLevel, 22);
}

TEST_F(Progress, RandomDamageStaysPlayable) {
    std::mt19937 random(31337);
    my::UserDefault* store = my::UserDefault::getInstance();
    const std::string letters = std::string(my::alphabet) + "=\n!";
    for (int round = 0; round < 60; ++round) {
        // Half of the texts have the length of a real record; the others have 0 to 599 characters,
        // so that both the length and the contents get tested.
        std::string text(random() % 2 ? 268 : random() % 600, '\0');
        for (char& c : text) c = letters[random() % letters.size()];
        fw::Settings* settings = fw::Settings::getInstance();
        settings->setString(store->getKeyName("drk_disk"), text);
        // The generator yields 32 random bits, and the cast spreads them over the whole range of
        // int, negative numbers included.
        settings->setInteger(store->getKeyName("drk_level"), static_cast<int>(random()));
        settings->setInteger(store->getKeyName("drk_games1"), static_cast<int>(random()));
        settings->setInteger(store->getKeyName("drk_games2"), static_cast<int>(random()));
        ASSERT_TRUE(settings->flush());
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        GameData* data = launch();
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        // The outcome of random damage is not predicted; only the bounds that let the game go on
        // are checked.
        expectPlayable(data);
        store = my::UserDefault::getInstance();
    }
}

TEST_F(Progress, DestroyInstanceStartsAfresh) {
    GameData* data = GameData::getInstance();
    data->highestLevel = 50;
    data->setDisk(2, 40, 0);
    // Nothing was saved or loaded, so the level and the win existed only in the destroyed
    // instance, and the next getInstance() has to build a new one with the defaults.
    GameData::destroyInstance();
    data = GameData::getInstance();
    EXPECT_EQ(data->highestLevel, 1);
    EXPECT_EQ(data->getStar(2), 0);
}

}  // namespace
