#include "fw/KeyListener.h"

namespace fw {

KeyListener* KeyListener::create() {
    auto* listener = new KeyListener();
    listener->autorelease();
    return listener;
}

}  // namespace fw
