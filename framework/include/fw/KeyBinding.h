#pragma once

#include <functional>

#include "fw/KeyCode.h"

namespace fw {

class Event;
class KeyListener;
class Node;

// A node's key-release handler, heard between listen() (in onEnter) and stop() (in onExit,
// or when the binding goes).
class KeyBinding {
  public:
    KeyBinding() = default;
    KeyBinding(const KeyBinding&) = delete;
    KeyBinding& operator=(const KeyBinding&) = delete;
    ~KeyBinding() { stop(); }

    // Replaces an earlier registration.
    void listen(Node* owner, std::function<void(KeyCode, Event*)> onReleased);
    void stop();
    bool isListening() const { return listener_ != nullptr; }

  private:
    KeyListener* listener_ = nullptr;  // retained while registered
};

}  // namespace fw
