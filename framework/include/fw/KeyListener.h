#pragma once

#include <functional>

#include "fw/EventListener.h"
#include "fw/KeyCode.h"

namespace fw {

class Event;

class KeyListener : public EventListener {
public:
    static KeyListener* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    KeyListener() : EventListener(Type::Keyboard) {}
};

}  // namespace fw
