#include "fw/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "fw/Director.h"
#include "fw/Event.h"
#include "fw/KeyListener.h"
#include "fw/TouchListener.h"
#include "fw/Node.h"
#include "fw/Scene.h"
#include "fw/Touch.h"

namespace fw {
namespace {

void numberInDrawingOrder(const Node* node, std::unordered_map<const Node*, int>& order) {
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawingOrder(children[i], order);
    order[node] = static_cast<int>(order.size());
    for (; i < children.size(); ++i) numberInDrawingOrder(children[i], order);
}

// Holds listeners and their nodes alive while callbacks run.
struct Retained {
    std::vector<EventListener*> listeners;
    explicit Retained(std::vector<EventListener*> l) : listeners(std::move(l)) {
        for (EventListener* x : listeners) {
            x->retain();
            if (x->getNode()) x->getNode()->retain();
        }
    }
    ~Retained() {
        for (EventListener* x : listeners) {
            if (x->getNode()) x->getNode()->release();
            x->release();
        }
    }
};

}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllListeners();
    for (auto& [id, touch] : touches_) touch->release();
}

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    listeners_.push_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    listener->registered_ = false;
    listener->node_ = nullptr;
    listener->release();
}

void EventDispatcher::removeListenersFor(const Node* node) {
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
    std::unordered_map<const Node*, int> order;
    numberInDrawingOrder(scene, order);
    for (EventListener* l : listeners_) {
        if (static_cast<int>(l->getType()) != type || !l->isEnabled() || !l->node_->isRunning())
            continue;
        if (order.count(l->node_)) result.push_back(l);
    }
    std::stable_sort(result.begin(), result.end(), [&](EventListener* a, EventListener* b) {
        return order[a->node_] > order[b->node_];
    });
    return result;
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location) {
    if (!enabled_) return;
    if (touches_.count(id)) dispatchTouchCancelled(id, location);
    Touch* touch = Touch::create(id, location);
    touch->retain();
    touches_[id] = touch;
    Retained held(listenersFrontToBack(static_cast<int>(EventListener::Type::TouchOneByOne)));
    Event event(Event::Type::Touch);
    for (EventListener* l : held.listeners) {
        auto* listener = static_cast<TouchListener*>(l);
        if (!listener->registered_ || !listener->onTouchBegan) continue;
        if (listener->onTouchBegan(touch, &event)) {
            listener->claimedTouches_.push_back(id);
            if (listener->swallow_) break;
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchClaimed(Phase phase, int id, Vec2 location) {
    auto found = touches_.find(id);
    if (found == touches_.end()) return;
    Touch* touch = found->second;
    touch->moveTo(location);
    std::vector<EventListener*> claimants;
    for (EventListener* l : listeners_) {
        if (l->getType() != EventListener::Type::TouchOneByOne) continue;
        auto& claimed = static_cast<TouchListener*>(l)->claimedTouches_;
        if (std::find(claimed.begin(), claimed.end(), id) != claimed.end()) claimants.push_back(l);
    }
    // Front to back among the claimants, as when the touch began.
    std::vector<EventListener*> ordered =
        listenersFrontToBack(static_cast<int>(EventListener::Type::TouchOneByOne));
    std::vector<EventListener*> targets;
    for (EventListener* l : ordered)
        if (std::find(claimants.begin(), claimants.end(), l) != claimants.end())
            targets.push_back(l);
    // Claimants whose node left the scene still hear the end, so they can reset.
    for (EventListener* l : claimants)
        if (std::find(targets.begin(), targets.end(), l) == targets.end()) targets.push_back(l);

    Retained held(targets);
    touch->retain();
    Event event(Event::Type::Touch);
    for (EventListener* l : held.listeners) {
        auto* listener = static_cast<TouchListener*>(l);
        if (!listener->registered_) continue;
        const auto& handler = phase == Phase::Moved   ? listener->onTouchMoved
                              : phase == Phase::Ended ? listener->onTouchEnded
                                                      : listener->onTouchCancelled;
        if (handler) handler(touch, &event);
        if (listener->swallow_ || event.isStopped()) break;
    }
    if (phase != Phase::Moved) {
        for (EventListener* l : claimants) {
            auto& claimed = static_cast<TouchListener*>(l)->claimedTouches_;
            claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end());
        }
        if (auto it = touches_.find(id); it != touches_.end()) {
            it->second->release();
            touches_.erase(it);
        }
    }
    touch->release();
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
    std::vector<std::pair<int, Vec2>> active;
    for (auto& [id, touch] : touches_) active.emplace_back(id, touch->getLocation());
    for (auto& [id, location] : active) dispatchTouchCancelled(id, location);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    Retained held(listenersFrontToBack(static_cast<int>(EventListener::Type::Keyboard)));
    Event event(Event::Type::Keyboard);
    for (EventListener* l : held.listeners) {
        auto* listener = static_cast<KeyListener*>(l);
        if (!listener->registered_) continue;
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) { dispatchKey(key, true); }
void EventDispatcher::dispatchKeyReleased(KeyCode key) { dispatchKey(key, false); }

}  // namespace fw
