#pragma once

#include <string>
#include <vector>

#include "Drawing.h"

namespace art {

struct Placement {
    std::string name;
    int x, y, width, height;  // texels, from the texture's top-left corner
};

struct Atlas {
    int width = 0, height = 0;      // powers of two
    std::vector<Placement> frames;  // in the order of the input
};

// Shelf packing with transparent padding between frames so that filtering never bleeds
// one frame into another; the smallest power-of-two texture, no wider than tall plus one
// step.
Atlas packFrames(const std::vector<FrameArt>& frames, int padding);

// The sheet's property list: a "frames" dictionary with "frame", "offset", "rotated",
// "sourceColorRect" and "sourceSize" of each listed frame, and "metadata" naming the
// texture file (relative to the list) and its size.
std::string sheetPropertyList(const Atlas& atlas, const std::vector<std::string>& names,
                              const std::string& textureFileName, const std::string& generator);

}  // namespace art
