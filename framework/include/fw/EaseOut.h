#pragma once

#include "fw/Action.h"

namespace fw {

// Runs an interval action fast at first and slowing down: progress t becomes t^(1/rate).
class EaseOut : public IntervalAction {
public:
    static EaseOut* create(IntervalAction* inner, float rate);
    ~EaseOut() override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    EaseOut(IntervalAction* inner, float rate);

    IntervalAction* inner_;
    float rate_;
};

}  // namespace fw
