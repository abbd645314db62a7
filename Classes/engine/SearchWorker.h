// One long-lived thread that runs the computer's searches beside the game's thread, one job
// at a time. The game's thread hands a job over and afterwards only asks whether it is done,
// so the frame loop never waits for a search; the one wait, waitIdle, is for a job that was
// asked to stop and so ends within a few thousand nodes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class SearchWorker {
  public:
    SearchWorker();
    // Waits for the job in hand (stop it first), then ends the thread.
    ~SearchWorker();
    SearchWorker(const SearchWorker&) = delete;
    SearchWorker& operator=(const SearchWorker&) = delete;

    // Hands `job` to the thread; only while idle.
    void start(std::function<void()> job);
    // The last job has returned, and all it wrote is visible to the caller.
    bool isIdle() const { return idle.load(std::memory_order_acquire); }
    void waitIdle();

  private:
    void loop();

    std::mutex mutex;  // held only to hand a job over or to say one ended
    std::condition_variable jobReady;
    std::condition_variable jobDone;
    std::function<void()> job;
    bool ending = false;
    std::atomic<bool> idle{true};
    std::thread thread;  // last: it starts once the rest is built
};
