#pragma once

namespace fw {

class EventListener;
class Node;

// Holds one event listener of a node, registered from listen() (in onEnter, say) until
// stop() (in onExit) or until the slot goes, so the owner needs no registering, retaining and
// releasing of its own.
class ListenerSlot {
  public:
    ListenerSlot() = default;
    ListenerSlot(const ListenerSlot&) = delete;
    ListenerSlot& operator=(const ListenerSlot&) = delete;
    ~ListenerSlot() { stop(); }

    // Replaces the listener held before.
    void listen(Node* owner, EventListener* listener);
    void stop();
    EventListener* get() const { return listener_; }
    bool isListening() const { return listener_ != nullptr; }

  private:
    EventListener* listener_ = nullptr;  // retained while registered
};

}  // namespace fw
