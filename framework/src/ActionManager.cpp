#include "fw/ActionManager.h"

#include <algorithm>

#include "fw/Action.h"
#include "fw/Node.h"

namespace fw {

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    action->retain();
    target->retain();
    entries_.push_back({action, target});
    action->start(target);
}

void ActionManager::erase(size_t index) {
    Entry entry = entries_[index];
    if (updating_) {
        // Keeps the places of the others for the walk in update().
        entries_[index] = {nullptr, nullptr};
        ++removedWhileUpdating_;
    } else {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    entry.action->stop();
    entry.action->release();
    entry.target->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action == action) {
            erase(i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (!target) return;
    for (size_t i = entries_.size(); i-- > 0;) {
        if (i < entries_.size() && entries_[i].target == target) erase(i);
    }
}

void ActionManager::removeAllActions() {
    for (size_t i = entries_.size(); i-- > 0;) {
        if (i < entries_.size() && entries_[i].action) erase(i);
    }
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return target && e.target == target;
    }));
}

bool ActionManager::hasActiveActions() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return e.action && e.target->isActive(); });
}

void ActionManager::update(float dt) {
    // Actions may add or remove actions while they step: removed ones leave empty entries
    // until the walk ends, so indices stay put. Actions added during this frame go after the
    // end and start stepping next frame.
    const bool outer = updating_;
    updating_ = true;
    const size_t end = entries_.size();
    for (size_t i = 0; i < end; ++i) {
        Entry e = entries_[i];
        if (!e.action || !e.target->isActive()) continue;
        e.action->retain();  // its step may remove it
        e.action->step(dt);
        if (entries_[i].action == e.action && e.action->isDone()) erase(i);
        e.action->release();
    }
    updating_ = outer;
    if (!outer && removedWhileUpdating_ > 0) {
        std::erase_if(entries_, [](const Entry& e) { return !e.action; });
        removedWhileUpdating_ = 0;
    }
}

}  // namespace fw
