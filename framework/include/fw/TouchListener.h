#pragma once

#include <functional>

#include "fw/EventListener.h"

namespace fw {

class Event;
class Touch;

// Hears each touch on its own. onTouchBegan returns true to claim the touch; only a listener
// that claimed a touch hears its moves, its end or its cancellation, and it always hears the
// end or the cancellation. With swallowing on, a touch this listener claims reaches no
// listener behind it.
class TouchListener : public EventListener {
  public:
    static TouchListener* create();

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    TouchListener() : EventListener(Type::Touch) {}

    bool swallow_ = false;
};

}  // namespace fw
