#pragma once

#include "fw/Ref.h"

namespace fw {

class Node;

// Base of the listeners the dispatcher holds. A listener hears events while its node is in
// the running scene and enabled.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
};

}  // namespace fw
