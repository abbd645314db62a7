#pragma once

#include <functional>
#include <vector>

#include "fw/EventListener.h"

namespace fw {

class Event;
class Touch;

// Hears each touch on its own. onTouchBegan returns true to claim the touch; only a
// listener that claimed a touch hears its moves, end or cancellation. With swallowing on, a
// claimed touch reaches no listener behind this one.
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
    friend class EventDispatcher;
    TouchListener() : EventListener(Type::TouchOneByOne) {}

    bool swallow_ = false;
    std::vector<int> claimedTouches_;
};

}  // namespace fw
