#include "fw/EaseOut.h"

#include <cmath>

namespace fw {

EaseOut::EaseOut(IntervalAction* inner, float rate)
    : IntervalAction(inner->getDuration()), inner_(inner), rate_(rate) {
    inner_->retain();
}

EaseOut::~EaseOut() { inner_->release(); }

EaseOut* EaseOut::create(IntervalAction* inner, float rate) {
    if (!inner) return nullptr;
    auto* action = new EaseOut(inner, rate);
    action->autorelease();
    return action;
}

void EaseOut::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseOut::update(float t) { inner_->update(std::pow(t, 1.0f / rate_)); }

void EaseOut::stop() {
    inner_->stop();
    IntervalAction::stop();
}

}  // namespace fw
