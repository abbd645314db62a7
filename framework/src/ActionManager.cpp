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
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    entry.action->stop();
    entry.action->release();
    entry.target->release();
}

void ActionManager::removeAction(Action* action) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].action == action) {
            erase(i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (size_t i = entries_.size(); i-- > 0;) {
        if (i < entries_.size() && entries_[i].target == target) erase(i);
    }
}

void ActionManager::removeAllActions() {
    while (!entries_.empty()) erase(entries_.size() - 1);
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const Entry& e) { return e.target == target; }));
}

void ActionManager::update(float dt) {
    // Actions may add or remove actions while they step: walk a retained snapshot and skip
    // what was removed meanwhile. Actions added during this frame start stepping next frame.
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) e.action->retain();
    for (const Entry& e : snapshot) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& x) { return x.action == e.action; });
        if (it == entries_.end() || !e.target->isRunning()) continue;
        e.action->step(dt);
        if (e.action->isDone()) removeAction(e.action);
    }
    for (const Entry& e : snapshot) e.action->release();
}

}  // namespace fw
