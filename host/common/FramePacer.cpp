/*
 * Decides by the caller's clock whether a frame is due and how far it moves the game.
 */
#include "common/FramePacer.h"

#include <algorithm>

namespace host {

std::optional<float> FramePacer::step(double now, double animationInterval) {
    double interval = boundInterval(animationInterval);
    double elapsed = now - last_;
    if (elapsed + slack_ < interval && !resumed_) return std::nullopt;
    resumed_ = false;
    last_ = now;
    // After a 2 s stall at an interval of 1/60 s this gives 4/60 s.
    return static_cast<float>(std::min(elapsed, kMaxIntervalsPerStep * interval));
}

double FramePacer::untilDue(double now, double animationInterval) const {
    return boundInterval(animationInterval) - (now - last_);
}

double FramePacer::boundInterval(double animationInterval) {
    return std::clamp(animationInterval, 1.0 / 240, 1.0);
}

}  // namespace host
