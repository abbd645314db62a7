#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fw/fw.h"

// Assets the tests make for themselves, so that they depend on nothing but the system font.
namespace testassets {

// A PNG of one colour.
void writeSolidPng(const std::string& path, int width, int height, fw::Rgba color);
// A PNG whose four quadrants have the given colours: top-left, top-right, bottom-left,
// bottom-right (top as the image is stored, that is as it appears on screen).
void writeQuadrantPng(const std::string& path, int width, int height, const fw::Rgba colors[4]);
// A PNG with a border of `border` pixels in one colour around a centre of another.
void writeFramedPng(const std::string& path, int size, int border, fw::Rgba edge, fw::Rgba centre);
// A PNG of `width` columns, column x black or white alternately (a 2-pixel image is black
// then white).
void writeStripesPng(const std::string& path, int width, int height);
// Encoded PNG bytes of a solid image.
std::vector<uint8_t> solidPngBytes(int width, int height, fw::Rgba color);
void writeFile(const std::string& path, const std::string& text);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::string& path);
// A short mono 16-bit WAV of silence.
void writeWav(const std::string& path, int milliseconds);
// A mono Ogg Vorbis tone of that length.
void writeOgg(const std::string& path, int milliseconds);

}  // namespace testassets
