// The launch check's reading of the font: the shipped one passes with every character the
// string tables use, and a character it cannot draw is named.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetFiles.h"
#include "fw/FontFile.h"

namespace {

TEST(FontCheck, TheShippedFontDrawsTheGamesCharactersAndNamesOneItLacks) {
    const std::vector<uint8_t> font = assets::readFile(assets::resourcePath("fonts/gjgb.ttf"));
    ASSERT_FALSE(font.empty());
    std::string error;
    EXPECT_TRUE(fw::FontFile::check(font, U"Lv.%d リバーシ 100レベル！", &error)) << error;
    // A private-use code point: no font of ours maps it.
    EXPECT_FALSE(fw::FontFile::check(font, U"A\uE000", &error));
    EXPECT_EQ(error, "no glyph for U+E000");
}

}  // namespace
