/*
 * Runs actions one after another on one target, holding a reference to each. step finishes as many
 * as the time allows and starts the next with what is left over.
 */
#include "fw/Sequence.h"

namespace fw {

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    auto* sequence = new Sequence();
    for (Action* action : actions) {
        if (!action) continue;
        action->retain();
        sequence->actions_.push_back(action);
    }
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() {
    for (Action* action : actions_) action->release();
}

void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    overflow_ = 0;
    if (!actions_.empty()) actions_[0]->start(target);
}

void Sequence::step(float dt) {
    // Keep ourselves alive: a call in the sequence may remove the target and its actions.
    retain();
    float left = dt;
    while (current_ < actions_.size()) {
        Action* action = actions_[current_];
        action->step(left);
        // A finished action may have stopped this sequence, which clears the target; nothing
        // further may start then.
        if (!action->isDone() || !target_) break;
        // An action with 0.3 s to go that is given 0.5 s passes 0.2 s on.
        left = action->getOverflow();
        action->stop();
        if (++current_ < actions_.size()) {
            actions_[current_]->start(target_);
        } else {
            overflow_ = left;
        }
    }
    release();
}

void Sequence::stop() {
    // Earlier actions were already stopped in step and later ones never started.
    if (current_ < actions_.size()) actions_[current_]->stop();
    Action::stop();
}

float Sequence::getDuration() const {
    float total = 0;
    for (const Action* action : actions_) total += action->getDuration();
    return total;
}

}  // namespace fw
