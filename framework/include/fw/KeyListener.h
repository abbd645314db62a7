#pragma once

#include <functional>

#include "fw/EventListener.h"
#include "fw/KeyCode.h"

namespace fw {

class Event;

// Hears key presses and releases; the back key is KeyCode::Back.
class KeyListener : public EventListener {
  public:
    static KeyListener* create();
    // A listener of key releases only.
    static KeyListener* create(std::function<void(KeyCode, Event*)> onReleased);

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

  private:
    KeyListener() : EventListener(Type::Key) {}
};

}  // namespace fw
