// A damaged settings file costs only the entries the damage touched: every other entry of the
// progress is read and written back, the file as it was is set aside, and the drop is logged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/GameData.h"
#include "data/UserDefault.h"
#include "fw/Log.h"
#include "fw/Settings.h"

namespace {

using DamagedSettings = DataTest;

GameData* launch() {
    DataTest::restart();
    GameData* data = GameData::getInstance();
    data->load();
    return data;
}

constexpr int LEVELS_WON = 6;
constexpr int GAMES = 12;

// Progress at level 7 with six wins, twelve games, sound off and the sign-in tried.
void saveProgress() {
    GameData* data = launch();
    for (int level = 1; level <= LEVELS_WON; ++level) data->setDisk(level, 40 + level, 20 - level);
    data->highestLevel = LEVELS_WON + 1;
    data->setGames(GAMES);
    data->sound = false;
    data->signInTried = true;
    EXPECT_TRUE(data->save());
}

// Where each entry of the file is: from its '<' to the end of its "/>".
struct Span {
    std::string key;
    size_t begin, end;
};
std::vector<Span> spansOf(const std::string& text) {
    std::vector<Span> spans;
    for (const SettingsEntry& entry : parseSettings(text)) {
        size_t at = text.find("key=\"" + entry.key + "\"");
        size_t begin = text.rfind('<', at), end = text.find("/>", at) + 2;
        spans.push_back({entry.key, begin, end});
    }
    return spans;
}

std::map<std::string, std::string> valuesOf(const std::string& text) {
    std::map<std::string, std::string> values;
    for (const SettingsEntry& entry : parseSettings(text)) values[entry.key] = entry.value;
    return values;
}

TEST_F(DamagedSettings, EachDamageCostsOnlyTheEntriesItTouched) {
    saveProgress();
    const std::string good = readSettingsFile();
    const std::vector<Span> spans = spansOf(good);
    ASSERT_EQ(spans.size(), 6u);
    const std::map<std::string, std::string> goodValues = valuesOf(good);
    const std::string levelKey = my::UserDefault::getInstance()->getKeyName("drk_level");
    const std::string diskKey = my::UserDefault::getInstance()->getKeyName("drk_disk");
    auto spanOf = [&](const std::string& key) {
        for (const Span& s : spans)
            if (s.key == key) return s;
        return Span{};
    };
    auto valueStart = [&](const std::string& key) {
        return good.find("value=\"", spanOf(key).begin) + 7;
    };
    const struct {
        const char* what;
        size_t at, erase;
        std::string insert;
    } cases[] = {
        {"a NUL between entries", spans[0].end, 0, std::string(1, '\0')},
        {"a NUL inside a number", valueStart(levelKey), 1, std::string(1, '\0')},
        {"a NUL inside the best wins", valueStart(diskKey) + 30, 1, std::string(1, '\0')},
        {"the last 100 bytes zeroed", good.size() - 100, 100, std::string(100, '\0')},
        {"a file cut inside an entry", (spans[3].begin + spans[3].end) / 2, std::string::npos, ""},
        {"an entry cut short", spans[2].end - 3, 3, ""},
        {"two entries run together", spans[1].end - 3, spans[2].begin - spans[1].end + 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        std::string damaged = good;
        damaged.replace(c.at, c.erase, c.insert);
        writeSettingsFile(damaged);
        std::vector<std::string> errors;
        fw::setLogHandler([&](fw::LogPriority p, const std::string&, const std::string& line) {
            if (p == fw::LogPriority::Error) errors.push_back(line);
        });
        GameData* data = launch();
        fw::setLogHandler(nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
        EXPECT_EQ(std::filesystem::file_size(settingsPath() + ".broken"), damaged.size());

        // Written back at once: every entry the damage did not reach, as it was.
        const std::map<std::string, std::string> kept = valuesOf(readSettingsFile());
        const size_t end = c.erase == std::string::npos ? good.size() : c.at + c.erase;
        for (const Span& s : spans) {
            bool touched = c.erase == 0 ? s.begin < c.at && c.at < s.end
                                        : c.at < s.end && s.begin < end;
            auto it = kept.find(s.key);
            if (!touched) {
                ASSERT_NE(it, kept.end()) << s.key << " was untouched";
                EXPECT_EQ(it->second, goodValues.at(s.key));
            } else if (s.key != diskKey) {
                EXPECT_EQ(it, kept.end()) << s.key << " was damaged";
            }
        }
        EXPECT_GE(data->highestLevel, 1);
        EXPECT_GE(data->getGames(), 0);
        std::filesystem::remove(settingsPath() + ".broken");
    }
}

// The player's view of the two damages inside a value: the level follows from the wins, and
// a character lost inside the best wins costs one level's stars.
TEST_F(DamagedSettings, DamageInsideAValueKeepsTheRestOfTheProgress) {
    saveProgress();
    const std::string good = readSettingsFile();
    const std::pair<const char*, size_t> places[] = {{"drk_level", 1}, {"drk_disk", 20}};
    for (auto [key, offset] : places) {
        SCOPED_TRACE(key);
        restart();
        std::string damaged = good;
        const std::string name = my::UserDefault::getInstance()->getKeyName(key);
        damaged[good.find("value=\"", good.find(name)) + 7 + offset] = '\0';
        writeSettingsFile(damaged);
        GameData* data = launch();
        EXPECT_EQ(data->highestLevel, LEVELS_WON + 1);
        EXPECT_EQ(data->getGames(), GAMES);
        EXPECT_FALSE(data->sound);
        int won = 0;
        for (int level = 1; level <= LEVELS_WON; ++level) won += data->getStar(level) > 0;
        EXPECT_GE(won, LEVELS_WON - 1);
        std::filesystem::remove(settingsPath() + ".broken");
    }
}

// A file far beyond what settings hold is damage, and is not read whole: here 3 GB with the
// progress at its start (sparse, so it costs no disk).
TEST_F(DamagedSettings, AHugeFileIsDamageAndOnlyItsStartIsRead) {
    saveProgress();
    constexpr off_t HUGE_SIZE = 3LL << 30;
    ASSERT_EQ(truncate(settingsPath().c_str(), HUGE_SIZE), 0);
    GameData* data = launch();
    EXPECT_EQ(data->highestLevel, LEVELS_WON + 1);
    EXPECT_EQ(data->getGames(), GAMES);
    EXPECT_EQ(std::filesystem::file_size(settingsPath() + ".broken"),
              static_cast<uintmax_t>(HUGE_SIZE));
    EXPECT_LT(std::filesystem::file_size(settingsPath()), fw::Settings::MAX_FILE_BYTES);
}

}  // namespace
