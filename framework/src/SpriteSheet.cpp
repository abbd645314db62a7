/*
 * Turns a parsed property list into a sprite sheet: a texture name and frames with their
 * rectangle, offset and original size. Only a missing frames dictionary fails the whole sheet. A
 * frame that cannot be used goes into unusable with the reason, and the others are kept.
 */
#include "fw/SpriteSheet.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "fw/Value.h"

namespace fw {
namespace {

// The whole text must be the form, spaces allowed between its parts.
bool parseRect(const std::string& text, Rect& rect) {
    float x, y, w, h;
    // %n stores how many characters were read but is not counted in the result. It is reached only
    // after the last brace, so used stays 0 if that is missing. "{{0,0},{32,16}}" gives four
    // numbers and 15, its full length.
    int used = 0;
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } } %n", &x, &y, &w, &h, &used) != 4 ||
        static_cast<size_t>(used) != text.size()) {
        return false;
    }
    rect = {x, y, w, h};
    return true;
}

bool parsePair(const std::string& text, float& a, float& b) {
    int used = 0;
    return std::sscanf(text.c_str(), " { %f , %f } %n", &a, &b, &used) == 2 &&
           static_cast<size_t>(used) == text.size();
}

// The value's text; nothing when it is absent or no text.
std::optional<std::string> textOf(const Value* v) {
    if (!v || v->getType() != Value::Type::String) return std::nullopt;
    return v->asString();
}

// The frame, or the reason it cannot be used.
std::string readFrame(const Value& entry, SheetFrame& frame) {
    const std::optional<std::string> rectText = textOf(entry.find("frame"));
    // Refers to the rectangle that parseRect fills in the condition below, so the parse must come
    // first there. Comparisons written as !(x > 0) also refuse NaN, which x <= 0 would let
    // through.
    const Rect& r = frame.rect;
    if (!rectText || !parseRect(*rectText, frame.rect) || !std::isfinite(r.maxX()) ||
        !std::isfinite(r.maxY()) || !(r.size.width > 0) || !(r.size.height > 0) ||
        !(r.origin.x >= 0) || !(r.origin.y >= 0)) {
        return "has no valid rectangle";
    }
    if (const Value* rotated = entry.find("rotated"); rotated && rotated->asBool()) {
        return "is rotated, which is not supported";
    }
    frame.offset = {};
    // Without a sourceSize the frame counts as untrimmed.
    frame.original = frame.rect.size;
    if (const Value* v = entry.find("offset")) {
        const std::optional<std::string> text = textOf(v);
        if (!text || !parsePair(*text, frame.offset.x, frame.offset.y) ||
            !std::isfinite(frame.offset.x) || !std::isfinite(frame.offset.y)) {
            return "has no valid offset";
        }
    }
    if (const Value* v = entry.find("sourceSize")) {
        const std::optional<std::string> text = textOf(v);
        if (!text || !parsePair(*text, frame.original.width, frame.original.height) ||
            !std::isfinite(frame.original.width) || !std::isfinite(frame.original.height) ||
            !(frame.original.width > 0) || !(frame.original.height > 0)) {
            return "has no valid original size";
        }
    }
    return {};
}

}  // namespace

bool SpriteSheet::read(const Value& list, SpriteSheet& sheet, std::string* error) {
    // Clears what an earlier read left behind, so a failed read leaves an empty sheet.
    sheet = {};
    const Value* frames = list.find("frames");
    if (!frames || frames->getType() != Value::Type::Dictionary) {
        if (error) *error = "no frames dictionary";
        return false;
    }
    if (const Value* meta = list.find("metadata")) {
        // A name that is absent or not text leaves textureFileName empty, and SpriteFrameCache
        // then derives one from the plist's name.
        if (const auto name = textOf(meta->find("textureFileName"))) {
            sheet.textureFileName = *name;
        }
    }
    for (const auto& [name, entry] : frames->asMap()) {
        SheetFrame frame;
        if (const std::string why = readFrame(entry, frame); !why.empty()) {
            sheet.unusable[name] = why;
        } else {
            sheet.frames[name] = frame;
        }
    }
    return true;
}

}  // namespace fw
