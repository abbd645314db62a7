/*
 * Hands touches and keys to listeners attached to nodes, those drawn on top first. The listeners
 * that accept a touch in dispatchTouchBegan become its claimants, and only they hear of its moves
 * and its end, through dispatchClaimed. The order is worked out afresh for each event by walking
 * the running scene. As callbacks may remove listeners, destroy nodes or change the scene, the
 * loops run over held copies and check that a listener is still registered before calling it.
 * Disabling the dispatcher stops new touches and keys, but touches already claimed still run to
 * their end.
 */
#include "fw/EventDispatcher.h"

#include <algorithm>
#include <functional>

#include "fw/Director.h"
#include "fw/Event.h"
#include "fw/KeyListener.h"
#include "fw/Node.h"
#include "fw/Scene.h"
#include "fw/Touch.h"
#include "fw/TouchListener.h"

namespace fw {
namespace {

// Numbers the nodes of the tree in the order they are drawn (negative z-orders before the
// parent, the rest after it) and gives the candidates, sorted by node, their node's number.
template <class Candidates>
void numberInDrawingOrder(const Node* node, Candidates& candidates, int& next) {
    // The children must be sorted by z-order, since the first loop stops at the first one that
    // isn't negative. A parent with children at -1 and 2 gets number 1, and they get 0 and 2.
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        numberInDrawingOrder(children[i], candidates, next);
    // The binary search relies on the candidates being sorted by node address with the same
    // std::less, which orders unrelated pointers where a plain comparison need not.
    auto first = std::lower_bound(candidates.begin(), candidates.end(), node,
                                  [](const auto& c, const Node* n) {
                                      return std::less<const Node*>()(c.listener->getNode(), n);
                                  });
    for (; first != candidates.end() && first->listener->getNode() == node; ++first)
        first->order = next;
    ++next;
    for (; i < children.size(); ++i) numberInDrawingOrder(children[i], candidates, next);
}

// Keeps listeners and their nodes alive while callbacks run: a callback may remove either.
class Held {
  public:
    explicit Held(std::vector<EventListener*> listeners) : listeners_(std::move(listeners)) {
        for (EventListener* l : listeners_) {
            l->retain();
            if (l->getNode()) nodes_.push_back(RefPtr<Node>(l->getNode()));
        }
    }
    ~Held() {
        // Nodes are let go first: this may destroy one, and its listeners are still alive
        // meanwhile.
        nodes_.clear();
        for (EventListener* l : listeners_) l->release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    const std::vector<EventListener*>& get() const { return listeners_; }

  private:
    std::vector<EventListener*> listeners_;
    std::vector<RefPtr<Node>> nodes_;
};

}  // namespace

EventDispatcher::~EventDispatcher() {
    // Gives back the references of unfinished touches without calling anyone; cancelAllTouches is
    // the way to tell the claimants.
    for (auto& [id, active] : touches_) {
        for (EventListener* l : active.claimants) l->release();
        active.touch->release();
    }
    touches_.clear();
    removeAllListeners();
}

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    // A listener sits on one node at a time, and a set node_ marks it as taken. The node itself is
    // not retained, so its listeners must be removed before it is destroyed.
    if (!listener || !node || listener->node_) return;
    listener->retain();
    listener->node_ = node;
    listeners_.push_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    // Cleared before the release, which may destroy the listener. If it lives on, it can be added
    // again.
    listener->node_ = nullptr;
    listener->release();
}

void EventDispatcher::removeListenersFor(const Node* node) {
    // Collected first, because removeListener erases from the vector being walked.
    std::vector<EventListener*> doomed;
    for (EventListener* l : listeners_)
        if (l->node_ == node) doomed.push_back(l);
    for (EventListener* l : doomed) removeListener(l);
}

void EventDispatcher::removeAllListeners() {
    while (!listeners_.empty()) removeListener(listeners_.back());
}

std::vector<EventListener*> EventDispatcher::listenersFrontToBack(int type) const {
    std::vector<EventListener*> result;
    Director* director = Director::existing();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return result;
    // Only the listeners' nodes are numbered, in a vector kept from event to event: the level
    // select has a thousand nodes and a handful of listeners.
    std::vector<Candidate>& candidates = candidates_;
    candidates.clear();
    for (size_t i = 0; i < listeners_.size(); ++i) {
        EventListener* l = listeners_[i];
        if (static_cast<int>(l->getType()) != type || !l->isEnabled() || !l->node_->isRunning())
            continue;
        // Keeps the place in listeners_ for ties later; -1 means that the walk has not met the
        // node.
        candidates.push_back({l, i, -1});
    }
    if (candidates.empty()) return result;
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::less<const Node*>()(a.listener->node_, b.listener->node_);
    });
    int next = 0;
    numberInDrawingOrder(scene, candidates, next);
    // Listeners of one node keep the order in which they were added.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // A higher number is drawn later and so lies on top. Orders 0, 5 and 5 come out as both
        // fives, the one added earlier first, and then 0.
        return a.order != b.order ? a.order > b.order : a.added < b.added;
    });
    // A candidate still at -1 is on a node outside the running scene's tree, and is left out even
    // though that node is running.
    for (const Candidate& c : candidates)
        if (c.order >= 0) result.push_back(c.listener);
    return result;
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location) {
    if (!enabled_) return;
    // A second start with an id still in use ends the old touch first, so that its claimants can
    // reset and its references are given back.
    if (touches_.count(id)) dispatchTouchCancelled(id, location);
    Touch* touch = Touch::create(id, location);
    touch->retain();  // the table's reference
    touches_[id] = {touch, {}};
    // Keeps the touch alive if a callback cancels it. It also keeps its address from being reused,
    // which the pointer comparison after the loop depends on.
    RefPtr<Touch> hold(touch);
    Held held(listenersFrontToBack(static_cast<int>(EventListener::Type::Touch)));
    Event event(Event::Type::Touch);
    std::vector<EventListener*> claimants;
    for (EventListener* l : held.get()) {
        auto* listener = static_cast<TouchListener*>(l);
        if (!listener->isRegistered() || !listener->onTouchBegan) continue;
        if (listener->onTouchBegan(touch, &event)) {
            // This reference moves to the table with the list and is dropped when the touch ends,
            // so a claimant outlives its own removal.
            listener->retain();
            claimants.push_back(listener);
            // Swallowing counts only for a listener that has claimed the touch; stopping the event
            // ends the round either way.
            if (listener->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    // A callback may have cancelled this very touch (by changing the scene, say).
    auto it = touches_.find(id);
    if (it == touches_.end() || it->second.touch != touch) {
        for (EventListener* l : claimants) l->release();
        return;
    }
    it->second.claimants = std::move(claimants);
}

void EventDispatcher::dispatchClaimed(Phase phase, int id, Vec2 location) {
    auto found = touches_.find(id);
    if (found == touches_.end()) return;
    // Held before the table's reference is dropped below, as the handlers still get this touch.
    RefPtr<Touch> touch(found->second.touch);
    touch->moveTo(location);
    // Copied, because the entry is erased below or may be erased by a handler.
    std::vector<EventListener*> claimants = found->second.claimants;
    if (phase != Phase::Moved) {
        // The touch is over: forget it before the callbacks, which may start new touches.
        touch->release();
        touches_.erase(found);
    }

    // Front to back as they are now; claimants whose node has left the scene still hear
    // the end, so that they can reset.
    std::vector<EventListener*> targets;
    for (EventListener* l : listenersFrontToBack(static_cast<int>(EventListener::Type::Touch)))
        if (std::find(claimants.begin(), claimants.end(), l) != claimants.end())
            targets.push_back(l);
    for (EventListener* l : claimants)
        if (std::find(targets.begin(), targets.end(), l) == targets.end()) targets.push_back(l);

    {
        Held held(targets);
        Event event(Event::Type::Touch);
        for (EventListener* l : held.get()) {
            auto* listener = static_cast<TouchListener*>(l);
            // A handler called earlier in this loop may have removed this one.
            if (!listener->isRegistered()) continue;
            const auto& handler = phase == Phase::Moved   ? listener->onTouchMoved
                                  : phase == Phase::Ended ? listener->onTouchEnded
                                                          : listener->onTouchCancelled;
            if (handler) handler(touch.get(), &event);
            // Every claimant hears the end of its touch, or it would wait for it forever.
            if (phase == Phase::Moved && event.isStopped()) break;
        }
    }
    // After a move the table still owns these references; after an end or a cancel its entry is
    // gone and they are dropped here.
    if (phase != Phase::Moved)
        for (EventListener* l : claimants) l->release();
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 location) {
    dispatchClaimed(Phase::Moved, id, location);
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 location) {
    dispatchClaimed(Phase::Ended, id, location);
}

void EventDispatcher::dispatchTouchCancelled(int id, Vec2 location) {
    dispatchClaimed(Phase::Cancelled, id, location);
}

void EventDispatcher::cancelAllTouches() {
    // Ids and locations are copied out first, since each cancel erases its entry from touches_.
    std::vector<std::pair<int, Vec2>> active;
    for (auto& [id, t] : touches_) active.emplace_back(id, t.touch->getLocation());
    for (auto& [id, location] : active) dispatchTouchCancelled(id, location);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    Held held(listenersFrontToBack(static_cast<int>(EventListener::Type::Key)));
    Event event(Event::Type::Key);
    // Keys have no claimants: each press and release goes from the front until a listener stops
    // it, so a listener may hear a release without its press.
    for (EventListener* l : held.get()) {
        auto* listener = static_cast<KeyListener*>(l);
        if (!listener->isRegistered()) continue;
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    dispatchKey(key, true);
}
void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    dispatchKey(key, false);
}

}  // namespace fw
