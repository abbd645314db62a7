/*
 * Calls update() on active nodes in the order they were scheduled, from a list that holds each
 * node once and does not retain it.
 */
#include "fw/Scheduler.h"

#include <algorithm>

#include "fw/Node.h"

namespace fw {

void Scheduler::scheduleUpdate(Node* node) {
    if (!isScheduled(node)) nodes_.push_back(node);
}

void Scheduler::unscheduleUpdate(const Node* node) {
    // Leave a hole while an update walk may be in progress; update() compacts.
    std::replace(nodes_.begin(), nodes_.end(), const_cast<Node*>(node),
                 static_cast<Node*>(nullptr));
}

bool Scheduler::isScheduled(const Node* node) const {
    return std::find(nodes_.begin(), nodes_.end(), node) != nodes_.end();
}

bool Scheduler::hasWantedUpdates() const {
    return std::any_of(nodes_.begin(), nodes_.end(), [](const Node* node) {
        return node && node->isActive() && node->wantsUpdate();
    });
}

void Scheduler::update(float dt) {
    // The count is taken first, so a node scheduled during the walk waits for the next update.
    size_t count = nodes_.size();
    for (size_t i = 0; i < count && i < nodes_.size(); ++i) {
        Node* node = nodes_[i];
        if (!node || !node->isActive()) continue;
        // Held so that a node released by its own update lives until the call returns.
        node->retain();
        node->update(dt);
        node->release();
    }
    nodes_.erase(std::remove(nodes_.begin(), nodes_.end(), nullptr), nodes_.end());
}

}  // namespace fw
