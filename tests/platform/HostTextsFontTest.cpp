// The hosts' own messages in the game's font, which is cut down to the characters the game
// shows: every character of every message, in both languages, has a glyph.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fw/FontFile.h"
#include "services/HostTexts.h"

namespace {

using host::HostTexts;

// Turns UTF-8 into code points without checking that it is well formed. The lead byte tells how
// many bytes follow, and each of those adds six bits: "é" is C3 A9, so C3 & 1F gives 3, and 3 << 6
// | 29 gives E9.
std::u32string decoded(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        // The size check keeps a sequence cut off at the end of the text from being read past its
        // last byte.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += 1 + extra;
    }
    return out;
}

TEST(HostTextsFont, EveryMessageInBothLanguagesHasItsGlyphs) {
    std::ifstream in(REVERSI_FONT_FILE, std::ios::binary);
    const std::vector<uint8_t> font{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(font.empty()) << REVERSI_FONT_FILE;
    // The loop casts each number from 0 to this one to a key, so a key declared after
    // StorageFailed would go unchecked.
    const auto last = static_cast<int>(HostTexts::Key::StorageFailed);
    for (fw::Language language : {fw::Language::English, fw::Language::Japanese}) {
        for (int key = 0; key <= last; ++key) {
            const std::string text = HostTexts::get(static_cast<HostTexts::Key>(key), language);
            EXPECT_FALSE(text.empty()) << key;
            std::string error;
            EXPECT_TRUE(fw::FontFile::check(font, decoded(text), &error))
                << "message " << key << " (" << text << "): " << error;
        }
    }
}

}  // namespace
