/*
 * An action that removes its target from the parent, with cleanup, when executed.
 */
#include "fw/RemoveSelf.h"

#include "fw/Node.h"

namespace fw {

RemoveSelf* RemoveSelf::create() {
    auto* action = new RemoveSelf();
    action->autorelease();
    return action;
}

void RemoveSelf::execute() {
    if (target_) target_->removeFromParent(true);
}

}  // namespace fw
