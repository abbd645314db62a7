#pragma once

#include <cstddef>
#include <vector>

namespace fw {

class Action;
class Node;

// Runs the actions of all nodes once per frame. An action and its target stay retained
// while the action runs; actions of nodes that are not in the running scene wait.
class ActionManager {
  public:
    ~ActionManager();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const { return entries_.size() - removedWhileUpdating_; }

    // Whether an action of a node in the running scene (not paused) steps next frame.
    bool hasActiveActions() const;

    void update(float dt);

  private:
    struct Entry {
        Action* action;
        Node* target;
    };
    void erase(size_t index);

    // Removed while update() walks the entries: left as empty entries until it ends.
    std::vector<Entry> entries_;
    bool updating_ = false;
    size_t removedWhileUpdating_ = 0;
};

}  // namespace fw
