#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// PNG bytes of an ARGB32 surface, with a "Software" text chunk naming the tool that made it.
std::vector<uint8_t> encodePng(cairo_surface_t* surface, const std::string& software);

// Adds a tEXt chunk right after the header chunk; returns the input unchanged when it is no
// PNG.
std::vector<uint8_t> addPngText(const std::vector<uint8_t>& png, const std::string& keyword,
                                const std::string& text);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace art
