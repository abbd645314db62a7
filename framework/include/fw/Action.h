#pragma once

#include "fw/Ref.h"

namespace fw {

class Node;

// Something that changes a node over time. Actions advance only by the frame's delta time,
// never by the clock, so a test that steps frames sees exactly what a player sees.
class Action : public Ref {
  public:
    // Called when the action starts running on a target; captures start values.
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    // Seconds the action takes in all.
    virtual float getDuration() const = 0;
    // Of the time stepped so far, the part beyond the action's end; a sequence passes it on.
    virtual float getOverflow() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action spread over a duration; update() receives the progress from 0 to 1.
class TimedAction : public Action {
  public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getDuration() const override { return duration_; }
    float getOverflow() const override;
    float getElapsed() const { return static_cast<float>(elapsed_); }
    virtual void update(float progress) = 0;

  protected:
    explicit TimedAction(float duration) : duration_(duration < 0 ? 0 : duration) {}

    float duration_;
    double elapsed_ = 0;
};

// An action that happens at once, the first time it is stepped.
class InstantAction : public Action {
  public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    float getDuration() const override { return 0; }
    float getOverflow() const override { return overflow_; }
    virtual void execute() = 0;

  private:
    bool done_ = false;
    float overflow_ = 0;
};

}  // namespace fw
