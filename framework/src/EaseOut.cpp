/*
 * Plays another timed action over the same duration with its progress bent, so that a rate above 1
 * starts fast and slows down.
 */
#include "fw/EaseOut.h"

#include <cmath>

namespace fw {

EaseOut::EaseOut(TimedAction* inner, float rate)
    : TimedAction(inner->getDuration()), inner_(inner), rate_(rate) {
    inner_->retain();
}

EaseOut::~EaseOut() {
    inner_->release();
}

EaseOut* EaseOut::create(TimedAction* inner, float rate) {
    if (!inner) return nullptr;
    auto* action = new EaseOut(inner, rate);
    action->autorelease();
    return action;
}

void EaseOut::start(Node* target) {
    TimedAction::start(target);
    inner_->start(target);
}

void EaseOut::update(float t) {
    // At rate 2, a progress of 0.25 becomes 0.5, while 0 and 1 stay put.
    inner_->update(std::pow(t, 1.0f / rate_));
}

void EaseOut::stop() {
    inner_->stop();
    TimedAction::stop();
}

}  // namespace fw
