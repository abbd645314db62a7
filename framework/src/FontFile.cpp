/*
 * Decides whether bytes are a usable TrueType font with a glyph for each character asked for. The
 * table directory, bounds and checksums are checked by hand first; then SDL_ttf opens the font and
 * is asked about the glyphs. The first failure ends the check and gives its reason.
 */
#include "fw/FontFile.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

namespace fw {
namespace {

uint32_t readU32(std::span<const uint8_t> at) {
    // Needs at least four bytes, most significant first; callers check the length beforehand.
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

// The table's sum of big-endian words, the last padded with zeros; in "head" the whole-file
// adjustment (bytes 8..11) counts as zero, as the format defines.
uint32_t tableSum(std::span<const uint8_t> table, bool isHead) {
    uint32_t sum = 0;
    size_t whole = table.size() / 4 * 4;
    for (size_t at = 0; at < whole; at += 4) {
        if (!(isHead && at == 8)) sum += readU32(table.subspan(at, 4));
    }
    // Leftover bytes fill the word from the top: 01 02 counts as 0x01020000. The sum wraps at 32
    // bits, as the checksum does.
    uint32_t last = 0;
    for (size_t at = whole; at < table.size(); ++at)
        last |= uint32_t{table[at]} << (24 - 8 * (at - whole));
    return sum + last;
}

bool fail(std::string* error, const std::string& why) {
    // Callers may pass null if they don't want the reason.
    if (error) *error = why;
    return false;
}

bool checkTables(std::span<const uint8_t> file, std::string* error) {
    constexpr size_t kHeader = 12, kRecord = 16;
    if (file.size() < kHeader) return fail(error, "too short for a font");
    const uint32_t version = readU32(file);
    if (version != 0x00010000 && version != 0x74727565 /* true */)
        return fail(error, "not a TrueType font");
    const size_t tables = size_t{file[4]} << 8 | file[5];
    // Ten tables, for example, need 12 + 160 = 172 bytes before any record may be read.
    if (file.size() < kHeader + tables * kRecord) return fail(error, "table directory cut off");
    bool has[4] = {};
    const char* required[4] = {"cmap", "glyf", "head", "loca"};
    for (size_t i = 0; i < tables; ++i) {
        std::span<const uint8_t> record = file.subspan(kHeader + i * kRecord, kRecord);
        const std::string tag(record.begin(), record.begin() + 4);
        const uint32_t sum = readU32(record.subspan(4)), offset = readU32(record.subspan(8)),
                       length = readU32(record.subspan(12));
        // Subtracting avoids a 32-bit overflow: offset 100 plus length 0xFFFFFFF0 would wrap to 84
        // and seem to fit.
        if (offset > file.size() || length > file.size() - offset)
            return fail(error, "table '" + tag + "' runs past the end of the file");
        if (tableSum(file.subspan(offset, length), tag == "head") != sum)
            return fail(error, "table '" + tag + "' does not match its checksum");
        for (int r = 0; r < 4; ++r) has[r] = has[r] || tag == required[r];
    }
    for (int r = 0; r < 4; ++r) {
        if (!has[r]) return fail(error, std::string("no '") + required[r] + "' table");
    }
    return true;
}

}  // namespace

bool FontFile::check(std::span<const uint8_t> file, std::u32string_view characters,
                     std::string* error) {
    if (!checkTables(file, error)) return false;
    if (!TTF_WasInit() && TTF_Init() != 0) return fail(error, TTF_GetError());
    if (file.size() > static_cast<size_t>(INT32_MAX)) return fail(error, "too large");
    // The stream reads the caller's bytes in place, so they must stay until the font is closed.
    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // The 1 hands the stream over to SDL_ttf, which also closes it if opening fails.
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, 24) : nullptr;
    if (!font) return fail(error, TTF_GetError());
    bool ok = true;
    for (char32_t c : characters) {
        // Control characters such as newlines need no glyph.
        if (c < 0x20 || TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) continue;
        char why[48];
        std::snprintf(why, sizeof why, "no glyph for U+%04X", static_cast<unsigned>(c));
        ok = fail(error, why);
        // Leaves the loop instead of returning, so that the font is still closed.
        break;
    }
    TTF_CloseFont(font);
    return ok;
}

}  // namespace fw
