/*
 * Creates an autoreleased touch whose current, previous and start locations are equal.
 */
#include "fw/Touch.h"

namespace fw {

Touch* Touch::create(int id, Vec2 location) {
    auto* touch = new Touch();
    touch->id_ = id;
    touch->location_ = touch->previous_ = touch->start_ = location;
    touch->autorelease();
    return touch;
}

}  // namespace fw
