/*
 * Checks which string table LocalizedString reads and what text a lookup gives back. The fixture
 * writes a Japanese and an English plist as assets; the tests then set the device language and ask
 * one shared instance for keys. GameTablesHoldEveryKey points the file search at the real
 * resources instead, so the fixture's tables play no part there. The instance and the language
 * override outlive a single call, so each test sets the language before its first lookup.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DataTestSupport.h"
#include "data/LocalizedString.h"
#include "fw/Device.h"
#include "fw/Files.h"
#include "fw/ReleasePool.h"

namespace {

// The entries go in unescaped, so the caller must pass well-formed key and value elements.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
           entries + "</dict>\n</plist>\n";
}

class Strings : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // "\\n" in the source is a backslash and the letter n in the file, so the line breaks in
        // "pass" do not exist until the class converts them. "number" is an integer element, for
        // the lookup of a value that is not a text.
        writeAsset("string/string_ja.plist",
                   plist("<key>title</key><string>\xe3\x83\xaa\xe3\x83\x90\xe3\x83\xbc\xe3\x82\xb7"
                         "</string>\n<key>pass</key><string>one\\ntwo\\nthree</string>\n"
                         "<key>number</key><integer>5</integer>\n"));
        writeAsset("string/string_en.plist",
                   plist("<key>title</key><string>Reversi</string>\n"
                         "<key>pass</key><string>\\nleading and trailing\\n</string>\n"
                         "<key>odd</key><string>a\\\\n and \\x and \\</string>\n"));
    }
};

TEST_F(Strings, TableFollowsTheDeviceLanguage) {
    const struct {
        const char* code;
        const char* title;
    } cases[] = {{"ja", "\xe3\x83\xaa\xe3\x83\x90\xe3\x83\xbc\xe3\x82\xb7"},
                 {"en", "Reversi"},
                 {"zh", "Reversi"},
                 {"ko", "Reversi"},
                 {"fr", "Reversi"},
                 {"xx", "Reversi"},
                 {"ja", "\xe3\x83\xaa\xe3\x83\x90\xe3\x83\xbc\xe3\x82\xb7"}};
    // One instance throughout: a change of language while running shows at the next lookup.
    LocalizedString* strings = LocalizedString::getInstance();
    // No table is written for zh, ko, fr or xx, so they must fall back to English. The second "ja"
    // shows that switching back works too.
    for (const auto& c : cases) {
        fw::Device::setLanguageOverride(c.code);
        EXPECT_EQ(strings->getValueForKey("title"), c.title) << c.code;
    }
}

TEST_F(Strings, FirstLookupOnAJapaneseDeviceLoadsTheJapaneseTable) {
    // The language it starts with is Japanese, yet the first lookup must still load.
    fw::Device::setLanguageOverride("ja");
    EXPECT_EQ(LocalizedString::getInstance()->getValueForKey("pass"), "one\ntwo\nthree");
}

TEST_F(Strings, LineBreaksAreConvertedOnceInTheTable) {
    fw::Device::setLanguageOverride("ja");
    LocalizedString* strings = LocalizedString::getInstance();
    const std::string& first = strings->getValueForKey("pass");
    EXPECT_EQ(first, "one\ntwo\nthree");
    const std::string& second = strings->getValueForKey("pass");
    // Equal addresses mean that the second lookup returned the same string object, not a fresh
    // conversion.
    EXPECT_EQ(&first, &second) << "the table's own text";
    EXPECT_EQ(second, "one\ntwo\nthree");

    fw::Device::setLanguageOverride("en");
    EXPECT_EQ(strings->getValueForKey("pass"), "\nleading and trailing\n");
    // A backslash before "\n" stays; a lone backslash or another escape is no line break.
    EXPECT_EQ(strings->getValueForKey("odd"), "a\\\n and \\x and \\");
    EXPECT_EQ(strings->getValueForKey("odd"), "a\\\n and \\x and \\");
}

TEST_F(Strings, MissingKeysAndValuesGiveEmptyTexts) {
    fw::Device::setLanguageOverride("ja");
    LocalizedString* strings = LocalizedString::getInstance();
    EXPECT_EQ(strings->getValueForKey("no such key"), "");
    EXPECT_EQ(strings->getValueForKey("number"), "") << "not a text";
    EXPECT_EQ(strings->getValueForKey(""), "");
    // The title must still be found after the drain, so the table cannot depend on an object that
    // lives just until the pool is emptied.
    fw::ReleasePool::instance().drain();
    EXPECT_EQ(strings->getValueForKey("title").empty(), false);
}

TEST_F(Strings, MissingOrBrokenTableGivesEmptyTexts) {
    fw::Device::setLanguageOverride("de");
    // This replaces the fixture's English table, the one "de" falls back to, with a file that
    // breaks off after a key.
    writeAsset("string/string_en.plist", "<plist><dict><key>title</key>");
    LocalizedString* strings = LocalizedString::getInstance();
    EXPECT_EQ(strings->getValueForKey("title"), "");
    // With no search directories the Japanese file cannot be found. The language changes as well,
    // so that the next lookup has to load again instead of answering from the table it has.
    fw::Files::getInstance()->setSearchDirs({});
    fw::Device::setLanguageOverride("ja");
    EXPECT_EQ(strings->getValueForKey("title"), "");
    fw::ReleasePool::instance().drain();
}

// The game's own tables, through the class the screens use.
TEST_F(Strings, GameTablesHoldEveryKey) {
    fw::Files::getInstance()->setSearchDirs({REVERSI_SOURCE_RESOURCES_DIR "/"});
    const char* keys[] = {"title",     "title_level", "level",        "play",
                          "ranking",   "recommend",   "level_select", "home",
                          "undo",      "pass",        "undo_error",   "destory_game",
                          "tweet_win", "tweet_draw",  "tweet_lose",   "win",
                          "lose",      "draw",        "level_up",     "today_recommend",
                          "tweet",     "ok",          "yes",          "no"};
    LocalizedString* strings = LocalizedString::getInstance();
    for (const char* code : {"ja", "en"}) {
        fw::Device::setLanguageOverride(code);
        std::set<std::string> texts;
        for (const char* key : keys) {
            const std::string& text = strings->getValueForKey(key);
            EXPECT_FALSE(text.empty()) << code << " " << key;
            EXPECT_EQ(text.find("\\n"), std::string::npos) << code << " " << key;
            texts.insert(text);
        }
        // A size of one would mean that all the keys gave the same text.
        EXPECT_NE(texts.size(), 1u);
    }
    fw::Device::setLanguageOverride("ja");
    // Copied, not held by reference: a lookup returns the table's own text, and the next one
    // switches tables.
    std::string ja = strings->getValueForKey("play");
    fw::Device::setLanguageOverride("en");
    EXPECT_NE(strings->getValueForKey("play"), ja);
}

}  // namespace
