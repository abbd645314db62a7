#pragma once

#include "fw/Ref.h"

namespace fw {

class Node;

// Base of the listeners the dispatcher holds. A listener is registered for a node and hears
// events while that node is in the running scene and the listener is enabled.
class EventListener : public Ref {
  public:
    enum class Type { Touch, Key };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return node_ != nullptr; }
    Node* getNode() const { return node_; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    Node* node_ = nullptr;
};

}  // namespace fw
