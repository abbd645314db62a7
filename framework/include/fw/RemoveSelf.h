#pragma once

#include "fw/Action.h"

namespace fw {

// Removes the target from its parent, with clean-up.
class RemoveSelf : public InstantAction {
  public:
    static RemoveSelf* create();
    void execute() override;

  private:
    RemoveSelf() = default;
};

}  // namespace fw
