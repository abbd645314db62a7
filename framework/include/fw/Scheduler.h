#pragma once

#include <vector>

namespace fw {

class Node;

// Calls update(dt) once per frame on every node that asked for it, in the order they asked,
// while the node is active (running and not paused). Nodes are not retained: a node unschedules itself
// when it is cleaned up or destroyed.
class Scheduler {
  public:
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(const Node* node);
    bool isScheduled(const Node* node) const;
    // Whether an active node wants its next update (see Node::wantsUpdate).
    bool hasWantedUpdates() const;
    void update(float dt);

  private:
    std::vector<Node*> nodes_;
};

}  // namespace fw
