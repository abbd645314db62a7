#include "fw/Action.h"

#include <algorithm>

namespace fw {
namespace {

// Frame times are sums of float deltas; this keeps 0.3 s at 60 frames per second at exactly
// 18 frames instead of 19 when rounding lands just short.
constexpr double kTimeTolerance = 1e-5;

}  // namespace

void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

void TimedAction::step(float dt) {
    elapsed_ += dt;
    float progress = 1;
    if (duration_ > 0 && elapsed_ + kTimeTolerance < duration_)
        progress = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    update(progress);
}

bool TimedAction::isDone() const {
    return elapsed_ + kTimeTolerance >= duration_;
}

float TimedAction::getOverflow() const {
    return static_cast<float>(std::max(0.0, elapsed_ - duration_));
}

void InstantAction::start(Node* target) {
    Action::start(target);
    done_ = false;
    overflow_ = 0;
}

void InstantAction::step(float dt) {
    if (done_) return;
    done_ = true;
    overflow_ = dt;
    execute();
}

}  // namespace fw
