// The frame shapes an app's screens are laid out for, and the colour of the bars that fill
// the rest of a window of another shape. The app says them; every host applies them.
#pragma once

#include "fw/Color.h"

namespace host {

struct Letterbox {
    float minAspect = 0;  // height per width
    float maxAspect = 0;
    fw::Rgb barColor;
};

}  // namespace host
