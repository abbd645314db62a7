// Spaces the director's frames at its animation interval on a clock the host reads. After a
// stall (a dragged window, a hidden tab, a debugger) the game moves on by a few frames' worth,
// not by the whole pause.
#pragma once

#include <optional>

namespace host {

class FramePacer {
  public:
    // At most this many intervals in one step.
    static constexpr double kMaxIntervalsPerStep = 4;

    // slackSeconds: how early a frame may come (a browser's frames jitter around its own rate).
    explicit FramePacer(double slackSeconds = 0) : slack_(slackSeconds) {}

    // The clock's time of the last frame, from which the next one counts.
    void start(double now) { last_ = now; }
    // After frames were skipped because nothing changed: a frame is due at `now` and steps
    // the game by one interval, not by the time it stood still.
    void resume(double now, double animationInterval) {
        last_ = now - boundInterval(animationInterval);
        resumed_ = true;
    }
    // The seconds a frame at `now` steps the game by when one is due, else none. A due frame
    // counts from `now` on.
    std::optional<float> step(double now, double animationInterval);
    // Seconds from `now` until the next frame is due.
    double untilDue(double now, double animationInterval) const;

    // The director's interval held to 240 frames a second at most and one at least.
    static double boundInterval(double animationInterval);

  private:
    double slack_;
    double last_ = 0;
    bool resumed_ = false;  // the next step is due whatever the clock's rounding says
};

}  // namespace host
