#include "fw/ListenerSlot.h"

#include "fw/Director.h"
#include "fw/EventDispatcher.h"
#include "fw/EventListener.h"
#include "fw/Node.h"

namespace fw {

void ListenerSlot::listen(Node* owner, EventListener* listener) {
    stop();
    if (!owner || !listener) return;
    listener->retain();
    listener_ = listener;
    owner->getEventDispatcher()->addListener(listener, owner);
}

void ListenerSlot::stop() {
    if (!listener_) return;
    // The director may already be gone when a node outlives it at exit.
    if (Director* director = Director::existing())
        director->getEventDispatcher()->removeListener(listener_);
    listener_->release();
    listener_ = nullptr;
}

}  // namespace fw
