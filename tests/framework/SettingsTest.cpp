#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <filesystem>

#include "Harness.h"
#include "TestAssets.h"

using namespace fw;
namespace fs = std::filesystem;

namespace {

// Drops the settings object, so the next use reads the file again, as a new launch would.
Settings* relaunch() {
    Settings::destroyInstance();
    return Settings::getInstance();
}

TEST(Settings, EveryKindSurvivesAFlushAndARelaunch) {
    Harness h;
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 0x5a5a5a5a};
    const float floats[] = {0.0f, 0.1f, -3.5f, 1e-40f, FLT_MAX, 1.0f / 3};
    const double doubles[] = {0.0, 0.1, -1e300, 5e-324, 1.0 / 3};
    const std::string texts[] = {"",
                                 "hello",
                                 "quote \" amp & lt < gt >",
                                 "line\nbreak\ttab",
                                 "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
                                 std::string(268, 'Q') + "="};
    Settings* s = Settings::getInstance();
    for (size_t i = 0; i < std::size(ints); ++i) s->setInteger("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) s->setFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(doubles); ++i)
        s->setDouble("d" + std::to_string(i), doubles[i]);
    for (size_t i = 0; i < std::size(texts); ++i) s->setString("s" + std::to_string(i), texts[i]);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(s->getFilePath(), h.writableDir() + "settings.xml");

    s = relaunch();
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(s->getInteger("i" + std::to_string(i), 77), ints[i]) << i;
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(s->getFloat("f" + std::to_string(i), 77), floats[i]) << i;
    for (size_t i = 0; i < std::size(doubles); ++i)
        EXPECT_EQ(s->getDouble("d" + std::to_string(i), 77), doubles[i]) << i;
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(s->getString("s" + std::to_string(i), "x"), texts[i]) << i;
}

TEST(Settings, TheFileIsTheOwnersOnly) {
    Harness h;
    Settings* s = Settings::getInstance();
    s->setInteger("level", 3);
    ASSERT_TRUE(s->flush());
    const auto others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(s->getFilePath()).permissions() & others, fs::perms::none);
}

TEST(Settings, MissingKeysAndOtherKindsGiveTheDefault) {
    Harness h;
    Settings* s = Settings::getInstance();
    s->setInteger("level", 5);
    EXPECT_EQ(s->getInteger("none", 9), 9);
    EXPECT_EQ(s->getString("level", "dflt"), "dflt");
    EXPECT_EQ(s->getFloat("level", 2.5f), 2.5f);
    EXPECT_TRUE(s->hasKey("level"));
    s->remove("level");
    EXPECT_EQ(s->getInteger("level", -3), -3);
}

TEST(Settings, OnlyFlushedValuesReachTheFile) {
    Harness h;
    Settings* s = Settings::getInstance();
    s->setInteger("a", 1);
    ASSERT_TRUE(s->flush());
    s->setInteger("a", 2);
    s = relaunch();
    EXPECT_EQ(s->getInteger("a"), 1);
    // A flush leaves nothing but the file itself behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(h.writableDir()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.xml"});
}

TEST(Settings, AFailedFlushLeavesTheOldFile) {
    Harness h;
    Settings* s = Settings::getInstance();
    s->setInteger("a", 1);
    ASSERT_TRUE(s->flush());
    fs::create_directory(s->getFilePath() + ".tmp");  // the temporary file cannot be made
    s->setInteger("a", 2);
    EXPECT_FALSE(s->flush());
    fs::remove(s->getFilePath() + ".tmp");
    EXPECT_EQ(relaunch()->getInteger("a"), 1);
}

TEST(Settings, AnUnreadableFileIsMovedAsideAndReported) {
    const char* broken[] = {
        "",
        "not xml at all",
        "<settings><integer key=\"a\" value=\"1\"/>",  // cut off
        "<other/>",                                    // not ours
        "<settings><colour key=\"a\" value=\"1\"/></settings>",
        "<settings><integer key=\"a\"/></settings>",  // no value
        "<settings><integer key=\"a\" value=\"12x\"/></settings>",
        "<settings><integer key=\"a\" value=\"99999999999\"/></settings>",
        "<settings><double key=\"a\" value=\"\"/></settings>",
    };
    for (const char* text : broken) {
        Harness h;
        std::string path = h.writableDir() + "settings.xml";
        testassets::writeFile(path, std::string(text));
        std::vector<std::string> errors;
        setLogHandler([&](LogPriority p, const std::string&, const std::string& line) {
            if (p == LogPriority::Error) errors.push_back(line);
        });
        Settings* s = relaunch();
        setLogHandler(nullptr);
        EXPECT_EQ(s->getInteger("a", 42), 42) << text;
        EXPECT_EQ(errors.size(), 1u) << text;
        EXPECT_FALSE(fs::exists(path)) << text;
        EXPECT_EQ(testassets::readFile(path + ".broken"),
                  std::vector<uint8_t>(text, text + std::strlen(text)))
            << "kept as it was: " << text;
        // Saving again writes a good file; a second broken one does not replace the first.
        s->setInteger("a", 1);
        ASSERT_TRUE(s->flush());
        testassets::writeFile(path, std::string("junk"));
        relaunch();
        EXPECT_TRUE(fs::exists(path + ".broken"));
        EXPECT_TRUE(fs::exists(path + ".broken1"));
    }
}

TEST(Settings, AGoodFileWithCommentsAndSpacingLoads) {
    Harness h;
    testassets::writeFile(h.writableDir() + "settings.xml",
                          std::string("<?xml version=\"1.0\"?>\n<!-- saved -->\n<settings>\n"
                                      "  <integer key=\"k00000001\" value=\"-7\"/>\n"
                                      "  <string key=\"t\" value=\"a&amp;b\"/>\n</settings>\n"));
    Settings* s = relaunch();
    EXPECT_EQ(s->getInteger("k00000001"), -7);
    EXPECT_EQ(s->getString("t"), "a&b");
}

}  // namespace
