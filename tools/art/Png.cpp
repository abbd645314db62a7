/*
 * Encodes a cairo surface as PNG in memory, inserts a text chunk and writes bytes to disk. Cairo
 * hands over its output piece by piece through appendBytes, and encodePng passes the gathered
 * vector to addPngText. An empty vector from encodePng means that encoding failed.
 */
#include "Png.h"

#include <cstdio>
#include <cstring>

#include "fw/TextureArchive.h"

namespace art {
namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// PNG stores integers most significant byte first: 13 becomes 00 00 00 0d.
void put32be(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kHeaderChunkEnd = 8 + 8 + 13 + 4;  // signature, IHDR length+type, body, CRC

}  // namespace

std::vector<uint8_t> encodePng(cairo_surface_t* surface, const std::string& software) {
    std::vector<uint8_t> png;
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &png) != CAIRO_STATUS_SUCCESS)
        return {};
    return addPngText(png, "Software", software);
}

std::vector<uint8_t> addPngText(const std::vector<uint8_t>& png, const std::string& keyword,
                                const std::string& text) {
    // The size test comes first so that neither comparison reads past the end.
    if (png.size() < kHeaderChunkEnd || std::memcmp(png.data(), kSignature, 8) != 0 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return png;
    std::vector<uint8_t> chunk;
    // The length counts keyword, zero separator and text, but not type or CRC: "Software" with a
    // 23-character text gives 32.
    put32be(chunk, static_cast<uint32_t>(keyword.size() + 1 + text.size()));
    const size_t typeStart = chunk.size();
    chunk.insert(chunk.end(), {'t', 'E', 'X', 't'});
    chunk.insert(chunk.end(), keyword.begin(), keyword.end());
    chunk.push_back(0);
    chunk.insert(chunk.end(), text.begin(), text.end());
    // The CRC covers type and body, so the length field is skipped.
    put32be(chunk, fw::TextureArchive::crc32(std::span(chunk).subspan(typeStart)));

    std::vector<uint8_t> out(png.begin(), png.begin() + kHeaderChunkEnd);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + kHeaderChunkEnd, png.end());
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace art
