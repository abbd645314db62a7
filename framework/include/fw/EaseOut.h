#pragma once

#include "fw/Action.h"

namespace fw {

// Runs an interval action fast at first and slowing down: progress t becomes t^(1/rate).
class EaseOut : public TimedAction {
  public:
    static EaseOut* create(TimedAction* inner, float rate);
    ~EaseOut() override;
    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;

  private:
    EaseOut(TimedAction* inner, float rate);

    TimedAction* inner_;
    float rate_;
};

}  // namespace fw
