/*
 * Runs jobs one by one on a single thread, with `job` as the mailbox and `idle` as the sign of
 * completion, both changed under the mutex.
 */
#include "engine/SearchWorker.h"

#include <utility>

SearchWorker::SearchWorker() : thread([this] { loop(); }) {}

SearchWorker::~SearchWorker() {
    waitIdle();
    {
        std::lock_guard<std::mutex> lock(mutex);
        ending = true;
    }
    jobReady.notify_one();
    thread.join();
}

void SearchWorker::start(std::function<void()> next) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        job = std::move(next);
        idle.store(false, std::memory_order_relaxed);
    }
    jobReady.notify_one();
}

void SearchWorker::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex);
    jobDone.wait(lock, [this] { return idle.load(std::memory_order_relaxed); });
}

void SearchWorker::loop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        jobReady.wait(lock, [this] { return ending || job; });
        if (!job) return;  // ending, and nothing left to run
        std::function<void()> current = std::move(job);
        // A moved-from function may still test as non-empty, and the wait above would then run it
        // again.
        job = nullptr;
        lock.unlock();
        current();
        lock.lock();
        // Pairs with the acquire in isIdle, which reads the flag without the mutex.
        idle.store(true, std::memory_order_release);
        jobDone.notify_all();
    }
}
