#pragma once

#include <cstdint>

#include "fw/Action.h"

namespace fw {

// Changes the target's opacity linearly from its value at the start to the given one.
class FadeTo : public TimedAction {
  public:
    static FadeTo* create(float seconds, uint8_t opacity);
    void start(Node* target) override;
    void update(float progress) override;

  private:
    FadeTo(float seconds, uint8_t opacity) : TimedAction(seconds), end_(opacity) {}

    uint8_t start_ = 255, end_;
};

}  // namespace fw
