// Sprite sheets are resources that may be damaged: whatever a parsed list holds, every frame
// read from it has a finite rectangle of positive size inside the positive quadrant, and
// every entry of its frames dictionary is either read or said to be unusable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fw/PropertyList.h"
#include "fw/SpriteSheet.h"
#include "fw/Value.h"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fw::Value list;
    std::string error;
    if (!fw::PropertyList::parse(text, list, &error)) return 0;
    fw::SpriteSheet sheet;
    if (!fw::SpriteSheet::read(list, sheet, &error)) {
        require(!error.empty());
        return 0;
    }
    for (const auto& [name, frame] : sheet.frames) {
        const fw::Rect& r = frame.rect;
        require(finite(r.maxX()) && finite(r.maxY()) && r.origin.x >= 0 && r.origin.y >= 0);
        require(r.size.width > 0 && r.size.height > 0);
        require(finite(frame.offset.x) && finite(frame.offset.y));
        require(frame.original.width > 0 && frame.original.height > 0);
        require(sheet.unusable.count(name) == 0);
    }
    require(sheet.frames.size() + sheet.unusable.size() == list.find("frames")->asMap().size());
    return 0;
}
