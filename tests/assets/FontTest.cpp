// The shipped font: a TrueType file with a glyph for every character of both string tables
// and of the numbers the screens print, with its licence beside it.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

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
        ASSERT_EQ(FT_New_Memory_Face(library_, data_.data(), static_cast<FT_Long>(data_.size()),
                                     0, &face_),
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

TEST(FontLicence, LiesBesideTheFont) {
    const std::vector<uint8_t> licence = assets::readFile(assets::resourcePath("fonts/gjgb-LICENSE.txt"));
    const std::string text(licence.begin(), licence.end());
    EXPECT_NE(text.find("VLGothic"), std::string::npos);
    EXPECT_NE(text.find("Redistribution"), std::string::npos);
}

}  // namespace
