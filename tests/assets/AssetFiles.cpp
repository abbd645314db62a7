/*
 * Reads resource files for the asset tests: property lists into a tree of Plist nodes, PNG images
 * into cairo surfaces, and text stored inside PNG files. loadPlist parses the XML and hands the
 * top value to convert, which calls itself for nested values. Bad input is reported through a
 * return value, with an error text for property lists.
 */
#include "AssetFiles.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace assets {
namespace {

bool convert(const pugi::xml_node& node, Plist& out, std::string& error) {
    const std::string name = node.name();
    if (name == "dict") {
        out.kind = Plist::Kind::Dict;
        for (pugi::xml_node key = node.child("key"); key; key = key.next_sibling("key")) {
            // The parser drops comments and blank text by default, so the next sibling is the
            // value element. Another key, or nothing, means that the value is missing.
            pugi::xml_node value = key.next_sibling();
            if (!value || std::strcmp(value.name(), "key") == 0) {
                error = std::string("key without a value: ") + key.child_value();
                return false;
            }
            // Checked before converting, because dict[] would hand back the existing node and the
            // second value would be merged into the first.
            if (out.dict.count(key.child_value())) {
                error = std::string("key given twice: ") + key.child_value();
                return false;
            }
            if (!convert(value, out.dict[key.child_value()], error)) return false;
        }
    } else if (name == "array") {
        out.kind = Plist::Kind::Array;
        for (pugi::xml_node child : node.children()) {
            out.array.emplace_back();
            if (!convert(child, out.array.back(), error)) return false;
        }
    } else if (name == "string") {
        out.kind = Plist::Kind::String;
        out.text = node.child_value();
    } else if (name == "integer") {
        out.kind = Plist::Kind::Integer;
        out.text = node.child_value();
    } else if (name == "real") {
        out.kind = Plist::Kind::Real;
        out.text = node.child_value();
    } else if (name == "true" || name == "false") {
        out.kind = Plist::Kind::Bool;
        out.text = name;
    } else {
        // Unknown elements are no error: the node keeps its kind but no text.
        out.kind = Plist::Kind::Other;
    }
    return true;
}

struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

// Cairo expects exactly length bytes or an error. Since at never passes the size, the subtraction
// cannot wrap.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

uint32_t get32be(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

}  // namespace

std::string resourcePath(const std::string& name) {
    return std::string(REVERSI_RESOURCES_DIR) + "/" + name;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, just like an empty file.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const Plist* Plist::find(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

bool loadPlist(const std::string& path, Plist& root, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(path.c_str());
    if (!result) {
        error = path + ": " + result.description();
        return false;
    }
    pugi::xml_node plist = doc.child("plist");
    // A missing plist element gives a null node whose first child is null too, so one check covers
    // both cases.
    pugi::xml_node top = plist.first_child();
    if (!top) {
        error = path + ": no plist element with a value";
        return false;
    }
    // A root that still held keys from an earlier load would have them reported as given twice.
    root = Plist{};
    return convert(top, root, error);
}

cairo_surface_t* decodePng(const std::vector<uint8_t>& png) {
    Reader reader{&png, 0};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(readBytes, &reader);
    // Cairo returns an error surface instead of null, and that has to be destroyed as well. On
    // success the caller owns the surface.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    return image;
}

Pixel pixelAt(cairo_surface_t* image, int x, int y) {
    // Rows are a stride apart, which can exceed 4 * width. The pixel must be a 32-bit word with
    // alpha in its top byte.
    const unsigned char* row =
        cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
            static_cast<uint8_t>(v >> 24)};
}

std::string pngText(const std::vector<uint8_t>& png, const std::string& keyword) {
    // Chunks start after the 8-byte signature and take 12 bytes besides their data: length, type
    // and checksum. A first chunk with 13 data bytes therefore puts the next at 8 + 25 = 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t length = get32be(png.data() + at);
        // Compared by subtraction, so a huge length cannot overflow the sum; a chunk that runs
        // past the end stops the search.
        if (png.size() - at - 12 < length) break;
        const char* type = reinterpret_cast<const char*>(png.data() + at + 4);
        if (std::memcmp(type, "tEXt", 4) == 0) {
            std::string body(type + 4, type + 4 + length);
            size_t zero = body.find('\0');
            if (zero != std::string::npos && body.substr(0, zero) == keyword)
                return body.substr(zero + 1);
        }
        at += 12 + length;
    }
    return {};
}

bool parseRect(const std::string& text, int& x, int& y, int& w, int& h) {
    char end = 0;
    // The last brace is read with %c because sscanf does not report whether a literal at the end
    // matched. "{{1,2},{3,4}}" gives five conversions; without the final brace there are four. A
    // failed parse may already have set some of the outputs.
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}%c", &x, &y, &w, &h, &end) == 5 && end == '}';
}

bool parseSize(const std::string& text, int& w, int& h) {
    char end = 0;
    return std::sscanf(text.c_str(), "{%d,%d%c", &w, &h, &end) == 3 && end == '}';
}

}  // namespace assets
