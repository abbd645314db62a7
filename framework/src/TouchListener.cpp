/*
 * Creates autoreleased touch listeners, which callers must retain to keep.
 */
#include "fw/TouchListener.h"

namespace fw {

TouchListener* TouchListener::create() {
    auto* listener = new TouchListener();
    listener->autorelease();
    return listener;
}

}  // namespace fw
