#pragma once

#include "fw/Action.h"
#include "fw/Geometry.h"

namespace fw {

// Moves the target in a straight line from its position at the start to the given one.
class MoveTo : public TimedAction {
  public:
    static MoveTo* create(float seconds, Vec2 position);
    void start(Node* target) override;
    void update(float progress) override;

  private:
    MoveTo(float seconds, Vec2 position) : TimedAction(seconds), end_(position) {}

    Vec2 start_, end_;
};

}  // namespace fw
