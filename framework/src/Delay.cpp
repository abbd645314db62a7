/*
 * Creates the delay action autoreleased, so a caller who keeps it must retain it.
 */
#include "fw/Delay.h"

namespace fw {

Delay* Delay::create(float seconds) {
    auto* action = new Delay(seconds);
    action->autorelease();
    return action;
}

}  // namespace fw
