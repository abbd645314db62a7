#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fw {

// Checks a TrueType file before labels use it. The font engine opens a damaged file without
// complaint and then draws its glyphs as nothing, so the check reads the table directory,
// sums every table against the checksum the file records, and looks up the given characters.
class FontFile {
  public:
    // False, with the first fault found in `error`, for a file that is damaged or that has
    // no glyph for one of `characters` (control characters aside).
    static bool check(std::span<const uint8_t> file, std::u32string_view characters,
                      std::string* error = nullptr);
};

}  // namespace fw
