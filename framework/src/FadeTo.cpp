/*
 * Fades a node from the opacity it has when the action starts to a given one.
 */
#include "fw/FadeTo.h"

#include <cmath>

#include "fw/Node.h"

namespace fw {

FadeTo* FadeTo::create(float seconds, uint8_t opacity) {
    auto* action = new FadeTo(seconds, opacity);
    action->autorelease();
    return action;
}

void FadeTo::start(Node* target) {
    TimedAction::start(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // Computed in float so that fading down works: from 200 to 100, t = 0.25 gives 175.
    float value = static_cast<float>(start_) + (static_cast<float>(end_) - start_) * t;
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

}  // namespace fw
