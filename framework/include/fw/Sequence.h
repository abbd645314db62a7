#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "fw/Action.h"

namespace fw {

// Runs actions one after the other. Time left over when one ends goes to the next, so the
// whole takes exactly the sum of the durations.
class Sequence : public Action {
  public:
    // Null entries are skipped.
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    ~Sequence() override;

    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return current_ >= actions_.size(); }
    void stop() override;
    float getDuration() const override;
    float getOverflow() const override { return overflow_; }

  private:
    Sequence() = default;

    std::vector<Action*> actions_;
    size_t current_ = 0;
    float overflow_ = 0;
};

}  // namespace fw
