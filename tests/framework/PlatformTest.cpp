/*
 * Checks the framework's platform services from outside: the language taken from the environment,
 * the lookup of assets and the writable directory, sound effects, and the log. A test first builds
 * its surroundings, with environment variables, files on disk or a log handler, then asks the
 * singleton under test and compares the answers. Those singletons, the process environment and the
 * log handler are shared by the whole process, so a test that changes the environment or the
 * handler puts it back before it ends. Set-up order matters where a service reads its surroundings
 * when its instance is made, as the audio driver test shows.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "Harness.h"
#include "TestAssets.h"

using namespace fw;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class Environment {
  public:
    // A null value removes the variable, which is a different state from setting it to an empty
    // string.
    void set(const char* name, const char* value) {
        // Only the first change of a name saves the old value. XDG_DATA_HOME is set three times in
        // one test below; saving each time would put back a value of the test's own.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The text is copied, because the pointer from getenv may no longer hold after the
            // next setenv or unsetenv.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Variables that did not exist before are removed again, not left behind empty.
    ~Environment() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

  private:
    // No value means the variable was unset before the test; an empty string means it was set but
    // empty.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Device, TakesTheLanguageFromTheFirstVariableThatNamesOne) {
    struct Case {
        // The row's values for LANGUAGE, LC_ALL, LC_MESSAGES and LANG, with null for unset.
        const char *language, *lcAll, *lcMessages, *lang;
        const char* code;
        Language expected;
    };
    // In the first row "ja_JP:en" beats LC_ALL: the first entry of the list counts and is cut at
    // the underscore, giving "ja". In the second the empty LANGUAGE is passed over, so LC_ALL
    // decides. "C", "POSIX" and no variable at all mean English, and a code without a language of
    // its own, such as "tlh", is still returned as it is.
    const Case cases[] = {
        {"ja_JP:en", "fr_FR.UTF-8", nullptr, "en_US", "ja", Language::Japanese},
        {"", "ja_JP.UTF-8", nullptr, "en_US", "ja", Language::Japanese},
        {nullptr, nullptr, "fr_FR", "ja_JP", "fr", Language::Other},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "zh", Language::Other},
        {nullptr, nullptr, nullptr, "ko_KR", "ko", Language::Other},
        {nullptr, nullptr, nullptr, "C", "en", Language::English},
        {nullptr, nullptr, nullptr, "C.UTF-8", "en", Language::English},
        {nullptr, "POSIX", nullptr, nullptr, "en", Language::English},
        {nullptr, nullptr, nullptr, nullptr, "en", Language::English},
        {nullptr, nullptr, nullptr, "tlh", "tlh", Language::Other},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so the variables are back to their old values before the next
        // row starts.
        Environment env;
        // All four are set or removed in each row, or the locale of the machine running the test
        // could decide the result.
        env.set("LANGUAGE", c.language);
        env.set("LC_ALL", c.lcAll);
        env.set("LC_MESSAGES", c.lcMessages);
        env.set("LANG", c.lang);
        EXPECT_EQ(Device::getLanguageCode(), c.code) << (c.lang ? c.lang : "-");
        EXPECT_EQ(Device::getLanguage(), c.expected) << (c.lang ? c.lang : "-");
    }
}

TEST(Device, AnOverrideBeatsTheEnvironment) {
    Environment env;
    // LANGUAGE comes before LC_ALL, so one left over from the machine would spoil the last check.
    env.set("LANGUAGE", nullptr);
    env.set("LC_ALL", "en_GB.UTF-8");
    Device::setLanguageOverride("ja");
    EXPECT_EQ(Device::getLanguage(), Language::Japanese);
    // An empty override lifts it, and en_GB from LC_ALL counts again. It also keeps "ja" from
    // reaching later tests.
    Device::setLanguageOverride("");
    EXPECT_EQ(Device::getLanguage(), Language::English);
}

TEST(Files, FindsAssetsInTheSearchDirectoriesInOrder) {
    Harness h;
    // Both paths end in a slash, so names are simply appended. The assets directory is searched
    // without being added here.
    std::string first = h.assetsDir(), second = h.writableDir() + "more/";
    fs::create_directories(second + "sound");
    testassets::writeFile(first + "both.txt", std::string("first"));
    testassets::writeFile(second + "both.txt", std::string("second"));
    // The bytes include 0 and 255, so a reader that stops at a zero or treats the data as text
    // would show.
    testassets::writeFile(second + "sound/tap.ogg", std::vector<uint8_t>{0, 1, 2, 255});
    Files* files = Files::getInstance();
    // Added after the assets directory and so searched after it: both.txt exists in both places
    // and the first one wins.
    files->addSearchDir(second);
    EXPECT_EQ(files->fullPath("both.txt"), first + "both.txt");
    EXPECT_EQ(files->fullPath("sound/tap.ogg"), second + "sound/tap.ogg");
    EXPECT_EQ(files->readBytes("sound/tap.ogg"), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(files->readText("both.txt"), "first");
    // An absolute path skips the search order, so the copy that lost above can still be reached.
    EXPECT_EQ(files->fullPath(second + "both.txt"), second + "both.txt") << "absolute";
    EXPECT_EQ(files->fullPath("missing.txt"), "");
    EXPECT_EQ(files->fullPath("sound"), "") << "a directory is no asset";
    EXPECT_TRUE(files->readBytes("missing.txt").empty());
    EXPECT_TRUE(files->exists("both.txt"));
    EXPECT_FALSE(files->exists(""));
}

// An asset far beyond any real one (a sparse file here) is refused without being read.
TEST(Files, AnAssetPastTheLimitIsNotRead) {
    Harness h;
    const std::string path = h.assetsDir() + "huge.png";
    testassets::writeFile(path, std::string("start"));
    // One byte past the limit, the smallest size that must be refused.
    fs::resize_file(path, Files::MAX_ASSET_BYTES + 1);
    int errors = 0;
    setLogHandler([&](LogPriority p, const std::string&, const std::string&) {
        // The comparison adds 1 for an error and 0 for any other line.
        errors += p == LogPriority::Error;
    });
    EXPECT_TRUE(Files::getInstance()->readBytes("huge.png").empty());
    // The handler refers to locals of this test, so it has to go before they do.
    setLogHandler(nullptr);
    EXPECT_EQ(errors, 1);
    // Exactly at the limit the file is still read whole: the limit itself is allowed.
    fs::resize_file(path, Files::MAX_ASSET_BYTES);
    EXPECT_EQ(Files::getInstance()->readBytes("huge.png").size(), Files::MAX_ASSET_BYTES);
}

TEST(Files, AFileThatAppearsOrGoesAfterALookupIsSeen) {
    Harness h;
    std::string first = h.assetsDir(), second = h.writableDir() + "later/";
    fs::create_directories(second);
    Files* files = Files::getInstance();
    files->addSearchDir(second);
    EXPECT_EQ(files->fullPath("late.txt"), "");
    testassets::writeFile(second + "late.txt", std::string("late"));
    EXPECT_EQ(files->fullPath("late.txt"), second + "late.txt") << "a miss is not kept";
    EXPECT_EQ(files->readText("late.txt"), "late");

    // The lookup above found this file; that result must not outlive it.
    fs::remove(second + "late.txt");
    EXPECT_TRUE(files->readBytes("late.txt").empty());
    EXPECT_FALSE(files->exists("late.txt"));
    EXPECT_EQ(files->fullPath("late.txt"), "");

    // Found again once it is back, and in the new directories once they are set.
    testassets::writeFile(second + "late.txt", std::string("again"));
    EXPECT_TRUE(files->exists("late.txt"));
    // Nothing is checked between this write and the new search directories, so it stays open which
    // copy a lookup would give in between.
    testassets::writeFile(first + "late.txt", std::string("first"));
    files->setSearchDirs({first, second});
    EXPECT_EQ(files->fullPath("late.txt"), first + "late.txt");
    EXPECT_EQ(files->readText("late.txt"), "first");
}

TEST(Files, TheWritableDirectoryFollowsXdgDataHome) {
    Harness h;
    Environment env;
    std::string home = h.writableDir() + "home";
    // Points into the test's own directory, so the fallback below does not touch the user's real
    // home.
    env.set("HOME", home.c_str());
    Files* files = Files::getInstance();
    files->setWritableDir("");  // no override: the standard places

    std::string xdg = h.writableDir() + "data";
    env.set("XDG_DATA_HOME", xdg.c_str());
    // The variables are read at each call: the result follows every change below without a reset.
    EXPECT_EQ(files->getWritableDir(), xdg + "/reversi/");
    // Asking for the directory also creates it, with its parents.
    EXPECT_TRUE(fs::is_directory(xdg + "/reversi"));
    struct stat info {};
    ASSERT_EQ(stat((xdg + "/reversi").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode holds beside the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "private to the user";

    env.set("XDG_DATA_HOME", "relative/dir");  // ignored, as the standard says
    EXPECT_EQ(files->getWritableDir(), home + "/.local/share/reversi/");
    env.set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(files->getWritableDir(), home + "/.local/share/reversi/");

    // Given without a closing slash, returned with one.
    files->setWritableDir(h.writableDir() + "override");
    EXPECT_EQ(files->getWritableDir(), h.writableDir() + "override/");
}

TEST(Audio, PlaysEffectsOnTheDummyDevice) {
    Harness h;  // selects SDL's dummy audio driver
    testassets::writeWav(h.assetsDir() + "tap.wav", 50);
    Audio* audio = Audio::getInstance();
    // Stops here without a device, as the checks below would then say nothing about effects.
    ASSERT_TRUE(audio->hasDevice());
    EXPECT_TRUE(audio->preloadEffect("tap.wav"));
    EXPECT_TRUE(audio->isEffectLoaded("tap.wav"));
    EXPECT_FALSE(audio->preloadEffect("missing.ogg"));
    // A sound that plays gives an id of 0 or more; -1 means it could not be played.
    EXPECT_GE(audio->playEffect("tap.wav", false, 1.0f, 0.0f, 1.0f), 0);
    EXPECT_GE(audio->playEffect("tap.wav", false, 1.0f, -1.0f, 0.5f), 0);
    EXPECT_EQ(audio->playEffect("missing.ogg"), -1);
    audio->setEffectsVolume(0.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    // Volumes above 1 are cut to 1.
    audio->setEffectsVolume(3.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
    // No music was started, so these calls must cope with having nothing to act on.
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopAllEffects();
}

// A sound file cut short (a copy that stopped) is named in one warning, however the decoder
// takes it: refused, loaded without a sound or with its start only. A whole one says nothing.
TEST(Audio, ASoundFileCutShortIsNamedInAWarning) {
    Harness h;
    testassets::writeOgg(h.assetsDir() + "whole.ogg", 4000);
    const std::vector<uint8_t> whole = testassets::readFile(h.assetsDir() + "whole.ogg");
    // Cut where the last page starts, every page left is whole.
    size_t lastPage = 0;
    // "OggS" opens each Ogg page. Starting at 1 passes over the first page, and the last match
    // wins; the bound keeps the four compared bytes inside the file.
    for (size_t i = 1; i + 4 <= whole.size(); ++i)
        if (std::memcmp(&whole[i], "OggS", 4) == 0) lastPage = i;
    // At 0 there would be no second page, and the cut would leave an empty file.
    ASSERT_GT(lastPage, 0u);
    const struct {
        const char* name;
        // Bytes kept from the start: of a 1000-byte file, the first three cases keep 100, 500 and
        // 900.
        size_t size;
    } cases[] = {
        {"tenth.ogg", whole.size() / 10},         {"half.ogg", whole.size() / 2},
        {"most.ogg", whole.size() * 9 / 10},      {"last-page-gone.ogg", lastPage},
        {"last-byte-gone.ogg", whole.size() - 1},
    };
    std::vector<std::string> warnings;
    setLogHandler([&](LogPriority p, const std::string& tag, const std::string& text) {
        // Counts errors as well as warnings, so a cut file that logs one of each fails the test.
        // Set before the audio object is fetched, so its own complaints would count too.
        if (p >= LogPriority::Warning) warnings.push_back(tag + ": " + text);
    });
    Audio* audio = Audio::getInstance();
    ASSERT_TRUE(audio->hasDevice());
    EXPECT_TRUE(audio->preloadEffect("whole.ogg"));
    EXPECT_TRUE(warnings.empty()) << testing::PrintToString(warnings);
    for (const auto& c : cases) {
        testassets::writeFile(h.assetsDir() + c.name,
                              std::vector<uint8_t>(whole.begin(), whole.begin() + c.size));
        warnings.clear();
        // The returned id is not checked, since the decoder may accept or refuse the file.
        audio->playEffect(c.name);
        audio->playEffect(c.name);  // once is enough
        // Stops the test on an empty list, which the next line would index.
        ASSERT_EQ(warnings.size(), 1u) << c.name << ": " << testing::PrintToString(warnings);
        EXPECT_NE(warnings[0].find(c.name), std::string::npos) << warnings[0];
    }
    setLogHandler(nullptr);
}

TEST(Audio, WithoutASoundDeviceEverythingStillWorksSilently) {
    Harness h;
    testassets::writeWav(h.assetsDir() + "tap.wav", 50);
    Environment env;
    // Has to come before the audio object is made, as that is when the driver is opened.
    env.set("SDL_AUDIODRIVER", "no-such-driver");
    // Swallows the lines logged while the device fails to open.
    setLogHandler([](LogPriority, const std::string&, const std::string&) {});
    Audio* audio = Audio::getInstance();
    setLogHandler(nullptr);
    EXPECT_FALSE(audio->hasDevice());
    // The file is there and sound, so only the missing device can make this fail.
    EXPECT_FALSE(audio->preloadEffect("tap.wav"));
    EXPECT_EQ(audio->playEffect("tap.wav"), -1);
    audio->setEffectsVolume(0.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    // Drops the object made without a device, so that no later test is handed it.
    Audio::destroyInstance();
}

TEST(Log, TaggedLinesCarryTheirPriority) {
    std::vector<std::string> lines;
    setLogHandler([&](LogPriority p, const std::string& tag, const std::string& text) {
        lines.push_back(std::to_string(static_cast<int>(p)) + " " + tag + " " + text);
    });
    logTagged(LogPriority::Debug, "main", "launched %d", 1);
    logTagged(LogPriority::Error, "PageView", "%s: no pages", "initWithLayers");
    log("plain %s", "line");
    setLogHandler(nullptr);
    // The number is the priority's value: 0 for Debug, 3 for Error. A plain log line comes out as
    // Debug under the tag "fw".
    EXPECT_EQ(lines,
              (std::vector<std::string>{"0 main launched 1", "3 PageView initWithLayers: no pages",
                                        "0 fw plain line"}));
}

}  // namespace
