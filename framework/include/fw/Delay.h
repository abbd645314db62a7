#pragma once

#include "fw/Action.h"

namespace fw {

// Waits; used in sequences.
class Delay : public IntervalAction {
public:
    static Delay* create(float seconds);
    void update(float) override {}

private:
    explicit Delay(float seconds) : IntervalAction(seconds) {}
};

}  // namespace fw
