/*
 * Builds the names of the rect and frame images for a size, rounded down to one of the fixed steps
 * that both share.
 */
#include "data/Utility.h"

#include "fw/String.h"

namespace {

int stepFor(float size) {
    // Must stay in descending order, because the first step that fits wins: 200 gives 192, and
    // anything below 64 falls through to 32.
    static const int steps[] = {512, 448, 384, 320, 256, 192, 128, 96, 64};
    for (int step : steps)
        if (size >= static_cast<float>(step)) return step;
    return 32;  // also for a size that compares false with everything
}

}  // namespace

Utility* Utility::s_pUtility = nullptr;

Utility* Utility::getInstance() {
    if (!s_pUtility) s_pUtility = new Utility();
    return s_pUtility;
}

void Utility::destroyInstance() {
    delete s_pUtility;
    s_pUtility = nullptr;
}

std::string Utility::getRectFilename(float size) const {
    return fw::formatString("rect%d.png", stepFor(size));
}

std::string Utility::getFrameFilename(float size) const {
    return fw::formatString("frame%d.png", stepFor(size));
}
