#pragma once

#include <map>
#include <vector>

#include "fw/Geometry.h"
#include "fw/KeyCode.h"

namespace fw {

class EventListener;
class Node;
class Touch;

// Delivers touches and keys to listeners registered for nodes. Listeners are asked front to
// back, the reverse of the order in which their nodes are drawn, so that what the player
// sees on top hears first; a listener can stop the event from going further back. Events are
// held back while disabled (during a scene transition).
class EventDispatcher {
  public:
    ~EventDispatcher();

    // The listener is retained until removed or until its node is destroyed. A listener can
    // be registered once, for one node.
    void addListener(EventListener* listener, Node* node);
    void removeListener(EventListener* listener);
    void removeListenersFor(const Node* node);
    void removeAllListeners();
    size_t getListenerCount() const { return listeners_.size(); }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Input, in scene coordinates. A touch id that is already down is cancelled first.
    void dispatchTouchBegan(int id, Vec2 location);
    void dispatchTouchMoved(int id, Vec2 location);
    void dispatchTouchEnded(int id, Vec2 location);
    void dispatchTouchCancelled(int id, Vec2 location);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);
    // Cancels every touch in progress (a scene change, the app going to the background).
    void cancelAllTouches();
    size_t getActiveTouchCount() const { return touches_.size(); }

  private:
    enum class Phase { Moved, Ended, Cancelled };
    struct ActiveTouch {
        Touch* touch;
        std::vector<EventListener*> claimants;  // retained
    };
    // A listener asked for an event, with its place in the list and its node's drawing order.
    struct Candidate {
        EventListener* listener;
        size_t added;
        int order;
    };
    std::vector<EventListener*> listenersFrontToBack(int type) const;
    void dispatchClaimed(Phase phase, int id, Vec2 location);
    void dispatchKey(KeyCode key, bool pressed);

    std::vector<EventListener*> listeners_;
    std::map<int, ActiveTouch> touches_;
    mutable std::vector<Candidate> candidates_;  // reused by listenersFrontToBack
    bool enabled_ = true;
};

}  // namespace fw
