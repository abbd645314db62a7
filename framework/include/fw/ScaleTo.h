#pragma once

#include "fw/Action.h"

namespace fw {

// Scales linearly from the target's scale at the start to the given scale.
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    ScaleTo(float seconds, float sx, float sy) : IntervalAction(seconds), endX_(sx), endY_(sy) {}

    float startX_ = 1, startY_ = 1, endX_, endY_;
};

}  // namespace fw
