/*
 * Makes key listeners that the release pool drops unless someone, such as the event dispatcher,
 * retains them first.
 */
#include "fw/KeyListener.h"

#include <utility>

namespace fw {

KeyListener* KeyListener::create() {
    auto* listener = new KeyListener();
    listener->autorelease();
    return listener;
}

KeyListener* KeyListener::create(std::function<void(KeyCode, Event*)> onReleased) {
    KeyListener* listener = create();
    listener->onKeyReleased = std::move(onReleased);
    return listener;
}

}  // namespace fw
