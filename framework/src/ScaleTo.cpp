/*
 * Animates a node's scale to a given end value: start records the scale the node has at that
 * moment, and update interpolates from there.
 */
#include "fw/ScaleTo.h"

#include "fw/Node.h"

namespace fw {

ScaleTo* ScaleTo::create(float seconds, float scale) {
    return create(seconds, scale, scale);
}

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    auto* action = new ScaleTo(seconds, scaleX, scaleY);
    action->autorelease();
    return action;
}

void ScaleTo::start(Node* target) {
    TimedAction::start(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// From 1 to 3, t = 0.25 gives 1.5.
void ScaleTo::update(float t) {
    if (target_)
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

}  // namespace fw
