/*
 * Moves a node in a straight line: start() records where it leaves from, and update() interpolates
 * from there to the end.
 */
#include "fw/MoveTo.h"

#include "fw/Node.h"

namespace fw {

MoveTo* MoveTo::create(float seconds, Vec2 position) {
    auto* action = new MoveTo(seconds, position);
    action->autorelease();
    return action;
}

void MoveTo::start(Node* target) {
    TimedAction::start(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

}  // namespace fw
