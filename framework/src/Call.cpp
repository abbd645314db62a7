#include "fw/Call.h"

namespace fw {

Call* Call::create(std::function<void()> function) {
    auto* action = new Call(std::move(function));
    action->autorelease();
    return action;
}

void Call::execute() {
    // The function may stop this action or destroy its target; keep ourselves alive.
    retain();
    if (function_) function_();
    release();
}

}  // namespace fw
