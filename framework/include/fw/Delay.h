#pragma once

#include "fw/Action.h"

namespace fw {

// Waits; used in sequences.
class Delay : public TimedAction {
  public:
    static Delay* create(float seconds);
    void update(float) override {}

  private:
    explicit Delay(float seconds) : TimedAction(seconds) {}
};

}  // namespace fw
