#pragma once

#include <functional>

#include "fw/Action.h"

namespace fw {

// Calls a function when reached.
class Call : public InstantAction {
  public:
    static Call* create(std::function<void()> function);
    void execute() override;

  private:
    explicit Call(std::function<void()> f) : function_(std::move(f)) {}

    std::function<void()> function_;
};

}  // namespace fw
