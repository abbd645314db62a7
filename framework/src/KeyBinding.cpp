#include "fw/KeyBinding.h"

#include <utility>

#include "fw/Director.h"
#include "fw/EventDispatcher.h"
#include "fw/KeyListener.h"
#include "fw/Node.h"

namespace fw {

void KeyBinding::listen(Node* owner, std::function<void(KeyCode, Event*)> onReleased) {
    stop();
    if (!owner) return;
    listener_ = KeyListener::create();
    listener_->retain();
    listener_->onKeyReleased = std::move(onReleased);
    owner->getEventDispatcher()->addListener(listener_, owner);
}

void KeyBinding::stop() {
    if (!listener_) return;
    // The director may already be gone when a node outlives it at exit.
    if (Director* director = Director::existing())
        director->getEventDispatcher()->removeListener(listener_);
    listener_->release();
    listener_ = nullptr;
}

}  // namespace fw
