/*
 * Makes small image, sound and raw files for tests to load. The picture writers share one path:
 * makeSurface allocates a surface, fill paints rectangles on it, and save encodes it and frees it.
 * The sound writers build the complete file in a byte vector and pass it to writeFile. A failed
 * write ends in std::runtime_error, so a test stops at the missing asset and not at a later load.
 */
#include "TestAssets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <vorbis/vorbisenc.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testassets {
namespace {

// The caller owns the surface until it hands it to save. RGBA32 fixes the byte order in memory as
// red, green, blue, alpha on any machine.
SDL_Surface* makeSurface(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(SDL_GetError());
    return s;
}

// SDL_FillRect overwrites and does not blend, so an alpha below 255 ends up in the pixels as
// given, and a later fill replaces an earlier one.
void fill(SDL_Surface* s, SDL_Rect rect, fw::Rgba c) {
    SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
}

// Takes the surface over and frees it before looking at the result, so that the throwing path does
// not leak it.
void save(SDL_Surface* s, const std::string& path) {
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void writeSolidPng(const std::string& path, int width, int height, fw::Rgba color) {
    SDL_Surface* s = makeSurface(width, height);
    fill(s, {0, 0, width, height}, color);
    save(s, path);
}

void writeQuadrantPng(const std::string& path, int width, int height, const fw::Rgba colors[4]) {
    SDL_Surface* s = makeSurface(width, height);
    // The right and bottom quadrants take the odd pixel. A 5x3 image has hw = 2 and hh = 1, so the
    // right half is 3 wide and the lower half 2 high, with no gap.
    int hw = width / 2, hh = height / 2;
    fill(s, {0, 0, hw, hh}, colors[0]);
    fill(s, {hw, 0, width - hw, hh}, colors[1]);
    fill(s, {0, hh, hw, height - hh}, colors[2]);
    fill(s, {hw, hh, width - hw, height - hh}, colors[3]);
    save(s, path);
}

void writeFramedPng(const std::string& path, int size, int border, fw::Rgba edge, fw::Rgba centre) {
    SDL_Surface* s = makeSurface(size, size);
    fill(s, {0, 0, size, size}, edge);
    // Painted over the full square of edge colour. Size 10 with border 3 leaves a 4x4 centre at
    // (3, 3); a border of half the size or more leaves no centre.
    fill(s, {border, border, size - 2 * border, size - 2 * border}, centre);
    save(s, path);
}

void writeStripesPng(const std::string& path, int width, int height) {
    SDL_Surface* s = makeSurface(width, height);
    for (int x = 0; x < width; ++x) {
        uint8_t v = x % 2 ? 255 : 0;
        fill(s, {x, 0, 1, height}, {v, v, v, 255});
    }
    save(s, path);
}

std::vector<uint8_t> solidPngBytes(int width, int height, fw::Rgba color) {
    char pattern[] = "/tmp/fw-png-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0) throw std::runtime_error("cannot create a temporary file");
    // mkstemp has created the file and written its real name into pattern. Only the name is
    // needed, because the PNG writer opens the file again by path.
    close(fd);
    std::string path = pattern;
    writeSolidPng(path, width, height, color);
    std::vector<uint8_t> bytes = readFile(path);
    std::remove(path.c_str());
    return bytes;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // One check covers both steps: a stream that failed to open also counts as failed after the
    // output.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector and no exception, just as an empty file
    // does.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeWav(const std::string& path, int milliseconds) {
    const uint32_t rate = 22050;
    // At 100 ms this is 22050 * 100 / 1000 = 2205 samples, or 4410 bytes. The product fits 32 bits
    // up to 194783 ms.
    uint32_t samples = rate * static_cast<uint32_t>(milliseconds) / 1000;
    uint32_t dataBytes = samples * 2;
    std::vector<uint8_t> out;
    auto put = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    auto put32 = [&](uint32_t v) {
        // RIFF numbers are little-endian, so the lowest byte goes first whatever the machine's own
        // order.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    put("RIFF"), put32(36 + dataBytes), put("WAVE");
    put("fmt "), put32(16), put16(1), put16(1), put32(rate), put32(rate * 2), put16(2), put16(16);
    put("data"), put32(dataBytes);
    out.resize(out.size() + dataBytes, 0);
    writeFile(path, out);
}

void writeOgg(const std::string& path, int milliseconds) {
    const int rate = 22050;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.3f) != 0)
        throw std::runtime_error("cannot set the Vorbis encoder up");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<uint8_t> out;
    ogg_page page;
    auto put = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    // A Vorbis stream must open with these three packets in this order. The flush after them
    // closes their page early, so that the audio starts on a fresh one.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page)) put(page);

    const int samples = rate * milliseconds / 1000;
    const int chunk = 1024;
    for (int at = 0;; at += chunk) {
        // For 100 ms (2205 samples) n runs 1024, 1024, 157 and then 0; the final 0 is what tells
        // the encoder that the input is over.
        const int n = std::max(0, std::min(chunk, samples - at));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i)
                buffer[0][i] =
                    0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * (at + i) / rate));
        }
        vorbis_analysis_wrote(&dsp, n);  // 0 ends the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) put(page);
            }
        }
        // Leaves only after the loop above has drained the blocks that the end of the stream
        // released; breaking earlier would cut the tail off.
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) put(page);
    // Torn down in the reverse order of the set-up: the block refers to dsp, and dsp to info, so
    // info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    writeFile(path, out);
}

}  // namespace testassets
