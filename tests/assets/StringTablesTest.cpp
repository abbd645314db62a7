// The two language tables: the same keys, the format arguments the screens pass, and texts
// that are really in their language.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AssetFiles.h"

namespace {

// Pairs a text's key with the arguments its callers pass, so a translation that drops or adds a %d
// fails here and not in a screen.
struct KeyCase {
    const char* key;
    const char* conversions;  // the printf conversions in order, as the callers pass them
};

// The list is checked in both directions: each table must hold these keys, and no others. A new
// text therefore needs a row here and an entry in both plist files, with the key spelled exactly
// alike.
const KeyCase kKeys[] = {
    {"title", ""},         {"title_level", ""},
    {"level", "d"},        {"play", ""},
    {"ranking", ""},       {"recommend", ""},
    {"level_select", ""},  {"home", ""},
    {"undo", ""},          {"pass", ""},
    {"undo_error", ""},    {"destory_game", ""},
    {"tweet_win", "ddd"},  {"tweet_draw", "ddd"},
    {"tweet_lose", "ddd"}, {"win", ""},
    {"lose", ""},          {"draw", ""},
    {"level_up", "dd"},    {"today_recommend", ""},
    {"tweet", ""},         {"ok", ""},
    {"yes", ""},           {"no", ""},
    {"ranking_level", ""}, {"ranking_stars", ""},
    {"ranking_games", ""}, {"ranking_none", ""},
    {"quit_app", ""},      {"no_recommend", ""},
};

const char* const kTables[] = {"string/string_en.plist", "string/string_ja.plist"};

// The conversion letters of a format, "%%" skipped; "?" marks anything but a plain %d.
std::string conversions(const std::string& text) {
    // Scans once from left to right: "%d of %d%%" gives "dd", since the closing pair is a literal
    // percent sign.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (i + 1 < text.size() && text[i + 1] == '%') {
            // Steps over the second percent sign too; otherwise "%%d" would be read as a
            // conversion and give "d".
            ++i;
        } else if (i + 1 < text.size() && text[i + 1] == 'd') {
            out += 'd';
            ++i;
        } else {
            // Only the percent sign is consumed here, so scanning goes on right behind it: "%5%d"
            // gives "?d". A percent sign at the very end also lands here.
            out += '?';
        }
    }
    return out;
}

// Decodes UTF-8; false for malformed text.
bool codePoints(const std::string& text, std::vector<char32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte tell how many bytes follow: 0xE3 >> 4 is 14, so two. A
        // stray continuation byte such as 0x81 matches no case and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // i + extra is the index of the sequence's last byte, so it must still lie inside the text
        // before the loop below reads it.
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) return false;
        // The mask drops the length bits, leaving 5, 4 or 3 payload bits. For E3 81 82 it keeps 3,
        // and the loop then makes 0xC1 and finally 0x3042, a hiragana letter.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d >> 6) != 2) return false;
            cp = cp << 6 | (d & 0x3F);
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return true;
}

bool isJapanese(char32_t c) {
    // Covers hiragana and katakana in the first range and the common kanji in the second. Latin
    // letters, digits and full-width punctuation do not count.
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF);
}

class StringTable : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // loaded dictionary.
        ASSERT_TRUE(assets::loadPlist(assets::resourcePath(GetParam()), table_, error)) << error;
        ASSERT_EQ(table_.kind, assets::Plist::Kind::Dict);
    }
    assets::Plist table_;
};

TEST_P(StringTable, HoldsEveryKeyWithTheArgumentsItsCallersPass) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.key);
        const assets::Plist* text = table_.find(c.key);
        // Must be fatal, because the next lines dereference the pointer.
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->kind, assets::Plist::Kind::String);
        EXPECT_FALSE(text->text.empty());
        EXPECT_EQ(conversions(text->text), c.conversions) << text->text;
    }
}

TEST_P(StringTable, HasNoKeysBeyondTheKnownOnes) {
    std::set<std::string> known;
    for (const KeyCase& c : kKeys) known.insert(c.key);
    for (const auto& [key, value] : table_.dict) EXPECT_TRUE(known.count(key)) << key;
}

TEST_P(StringTable, HasNoRawLineBreaksOrPadding) {
    // The loader turns the two characters \ and n into a line feed; a raw line break or tab
    // in the file would survive as layout noise.
    for (const auto& [key, value] : table_.dict) {
        EXPECT_EQ(value.text.find_first_of("\n\r\t"), std::string::npos) << key;
        EXPECT_TRUE(value.text.front() != ' ' && value.text.back() != ' ') << key;
    }
}

TEST_P(StringTable, IsValidUtf8) {
    for (const auto& [key, value] : table_.dict) {
        std::vector<char32_t> cps;
        EXPECT_TRUE(codePoints(value.text, cps)) << key;
    }
}

// Test names may not contain slashes or dots, so the path cannot serve as one. Names must also be
// unique: a third table without "_ja" would become a second "English".
INSTANTIATE_TEST_SUITE_P(Languages, StringTable, testing::ValuesIn(kTables), [](const auto& info) {
    return std::string(info.param).find("_ja") != std::string::npos ? "Japanese" : "English";
});

TEST(StringTables, JapaneseTextsAreWrittenInJapanese) {
    assets::Plist ja;
    std::string error;
    ASSERT_TRUE(assets::loadPlist(assets::resourcePath("string/string_ja.plist"), ja, error));
    for (const auto& [key, value] : ja.dict) {
        // Japanese screens say "OK" and "Lv." too.
        if (key == "ok" || key == "level") continue;
        std::vector<char32_t> cps;
        ASSERT_TRUE(codePoints(value.text, cps));
        bool japanese = false;
        // One kana or kanji is enough, so a text may mix in Latin words, digits and conversions.
        for (char32_t c : cps) japanese = japanese || isJapanese(c);
        EXPECT_TRUE(japanese) << key << ": " << value.text;
    }
}

TEST(StringTables, ConversionsCatchFormatMistakes) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Level %d", "d"}, {"%d%%", "d"}, {"%s", "?"}, {"%ld", "?"}, {"%", "?"}, {"100%%", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(conversions(c.text), c.expected) << c.text;
}

}  // namespace
