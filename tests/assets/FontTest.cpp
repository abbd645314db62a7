// The shipped font: a TrueType file with a glyph for every character of both string tables
// and of the numbers the screens print, with its licence beside it.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "AssetFiles.h"

namespace {

class Font : public testing::Test {
  protected:
    void SetUp() override {
        data_ = assets::readFile(assets::resourcePath("fonts/gjgb.ttf"));
        ASSERT_GT(data_.size(), 12u);
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
        ASSERT_EQ(FT_New_Memory_Face(library_, data_.data(), static_cast<FT_Long>(data_.size()), 0,
                                     &face_),
                  0);
    }
    void TearDown() override {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    std::vector<uint8_t> data_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

TEST_F(Font, IsTrueTypeWithOutlines) {
    // TrueType outlines (sfnt version 1.0 with a glyf table), not CFF.
    EXPECT_EQ(std::memcmp(data_.data(), "\x00\x01\x00\x00", 4), 0);
    FT_ULong length = 0;
    EXPECT_EQ(FT_Load_Sfnt_Table(face_, FT_MAKE_TAG('g', 'l', 'y', 'f'), 0, nullptr, &length), 0);
    EXPECT_GT(length, 0u);
    EXPECT_TRUE(FT_IS_SCALABLE(face_));
}

TEST_F(Font, HasAGlyphForEveryCharacterTheGameShows) {
    std::u32string shown = U"0123456789%";
    for (const char* table : {"string/string_en.plist", "string/string_ja.plist"}) {
        assets::Plist plist;
        std::string error;
        ASSERT_TRUE(assets::loadPlist(assets::resourcePath(table), plist, error)) << error;
        for (const auto& [key, value] : plist.dict) {
            const std::string& t = value.text;
            for (size_t i = 0; i < t.size();) {
                unsigned char c = static_cast<unsigned char>(t[i]);
                int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
                char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
                for (int k = 1; k <= extra && i + k < t.size(); ++k)
                    cp = cp << 6 | (static_cast<unsigned char>(t[i + k]) & 0x3F);
                shown += cp;
                i += 1 + extra;
            }
        }
    }
    for (char32_t c : shown)
        EXPECT_NE(FT_Get_Char_Index(face_, c), 0u) << "U+" << std::hex << static_cast<int>(c);
}

// Where each text is shown at a 640-pixel-wide screen: its font size and the width it has.
struct Place {
    const char* key;
    int size;
    int maxWidth;
};

const Place kPlaces[] = {
    {"title", 100, 600},        // across the top of the title
    {"title_level", 40, 230},   // centred 204 right of the middle, inside the screen
    {"level", 50, 170},         // the level box of the game scene, 180 wide
    {"level_up", 36, 460},      // over the result panel, 480 wide
    {"level_select", 50, 560},  // heading of the level select
    {"play", 46, 400},          // title buttons: up to 320, a little more is squeezed
    {"ranking", 46, 400},
    {"recommend", 46, 400},
    {"home", 16, 80},  // captions under icons on buttons 84 wide
    {"undo", 16, 80},
    {"tweet", 15, 80},
    {"play", 15, 80},
    {"win", 100, 460},  // result heading on the panel
    {"lose", 100, 460},
    {"draw", 100, 460},
    {"today_recommend", 36, 340},  // recommended-apps button, 360 wide
    {"ok", 30, 150},               // dialog buttons, 160 wide
    {"yes", 30, 150},
    {"no", 30, 150},
    {"pass", 40, 560},  // dialogs grow with their text, up to the screen
    {"undo_error", 30, 560},
    {"destory_game", 30, 560},
};

// Pixel width of the widest line of a text, its numbers filled in with "100".
int widestLine(FT_Face face, const std::string& format) {
    std::string text;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%d") == 0) {
            text += "100";
            ++i;
        } else if (format.compare(i, 2, "\\n") == 0) {
            text += '\n';
            ++i;
        } else {
            text += format[i];
        }
    }
    long widest = 0, line = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += 1 + extra;
        if (cp == '\n') {
            line = 0;
            continue;
        }
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) line += face->glyph->advance.x;
        widest = std::max(widest, line);
    }
    return static_cast<int>(widest / 64);
}

TEST_F(Font, EveryTextFitsWhereTheScreensShowIt) {
    for (const char* table : {"string/string_en.plist", "string/string_ja.plist"}) {
        assets::Plist plist;
        std::string error;
        ASSERT_TRUE(assets::loadPlist(assets::resourcePath(table), plist, error)) << error;
        for (const Place& p : kPlaces) {
            const assets::Plist* text = plist.find(p.key);
            ASSERT_NE(text, nullptr) << p.key;
            ASSERT_EQ(FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(p.size)), 0);
            const int width = widestLine(face_, text->text);
            EXPECT_LE(width, p.maxWidth) << table << " " << p.key << ": " << text->text;
            EXPECT_GT(width, p.size / 2) << table << " " << p.key;
        }
    }
}

TEST(FontLicence, LiesBesideTheFont) {
    const std::vector<uint8_t> licence =
        assets::readFile(assets::resourcePath("fonts/gjgb-LICENSE.txt"));
    const std::string text(licence.begin(), licence.end());
    EXPECT_NE(text.find("VLGothic"), std::string::npos);
    EXPECT_NE(text.find("Redistribution"), std::string::npos);
}

}  // namespace
