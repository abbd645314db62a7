#pragma once

// Helpers of the asset tests: the built resources, property lists and PNG images.

#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace assets {

std::string resourcePath(const std::string& name);
std::vector<uint8_t> readFile(const std::string& path);

// A property-list value as the tests need it: texts, numbers and booleans keep their text.
struct Plist {
    enum class Kind { Dict, Array, String, Integer, Real, Bool, Other } kind = Kind::Other;
    std::string text;
    std::map<std::string, Plist> dict;
    std::vector<Plist> array;

    const Plist* find(const std::string& key) const;
};

// False, with a reason, for a file that is missing or no well-formed XML property list.
bool loadPlist(const std::string& path, Plist& root, std::string& error);

// A decoded image, or null when the bytes are no PNG. Free with cairo_surface_destroy.
cairo_surface_t* decodePng(const std::vector<uint8_t>& png);

struct Pixel {
    uint8_t r, g, b, a;  // premultiplied, as cairo keeps them
};
Pixel pixelAt(cairo_surface_t* image, int x, int y);

// The value of a tEXt chunk, or an empty text.
std::string pngText(const std::vector<uint8_t>& png, const std::string& keyword);

// "{{x,y},{w,h}}" and "{w,h}" of sprite sheets.
bool parseRect(const std::string& text, int& x, int& y, int& w, int& h);
bool parseSize(const std::string& text, int& w, int& h);

}  // namespace assets
