#pragma once

#include "fw/Action.h"

namespace fw {

// Scales linearly from the target's scale at the start to the given scale.
class ScaleTo : public TimedAction {
  public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    void start(Node* target) override;
    void update(float progress) override;

  private:
    ScaleTo(float seconds, float sx, float sy) : TimedAction(seconds), endX_(sx), endY_(sy) {}

    float startX_ = 1, startY_ = 1, endX_, endY_;
};

}  // namespace fw
