#pragma once

#include <map>
#include <string>
#include <vector>

#include "fw/Geometry.h"

namespace fw {

class Value;

// One frame of a sprite sheet, in texels of the sheet's texture.
struct SheetFrame {
    Rect rect;
    Vec2 offset;    // of the trimmed frame within its original size
    Size original;  // the size before trimming, the frame's own when the sheet gives none
};

// A sprite sheet's property list read into frames. Its "frames" dictionary maps each frame
// name to a dictionary with "frame" ("{{x,y},{w,h}}"), and optionally "offset" ("{x,y}"),
// "sourceSize" ("{w,h}") and "rotated"; "metadata"/"textureFileName" names the texture.
// Rotated frames are not supported.
struct SpriteSheet {
    std::string textureFileName;  // empty when the list names none
    std::map<std::string, SheetFrame> frames;
    std::map<std::string, std::string> unusable;  // frames left out, with the reason

    // False, with the reason, when the list holds no frames dictionary.
    static bool read(const Value& list, SpriteSheet& sheet, std::string* error);
};

}  // namespace fw
