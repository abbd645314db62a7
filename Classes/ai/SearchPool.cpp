#include "ai/SearchPool.h"

#include <algorithm>
#include <chrono>

#include "ai/SearchContext.h"
#include "ai/TranspositionTable.h"

namespace {

// How long a helper without work keeps looking before it sleeps: long enough to bridge the
// gaps between a search's splits, short enough not to hold a core after the search.
constexpr std::chrono::microseconds SPIN_TIME{2000};
constexpr int SPINS_PER_CLOCK_READ = 64;

bool isBelow(const SplitPoint* split, const SplitPoint* under) {
    for (const SplitPoint* s = split->parent; s; s = s->parent) {
        if (s == under) return true;
    }
    return false;
}

}  // namespace

SearchPool::~SearchPool() {
    // Only the helpers: the shared table may be gone already at exit.
    stopHelpers();
}

void SearchPool::stopHelpers() {
    {
        std::lock_guard<std::mutex> guard(lock);
        quitting = true;
    }
    workArrived.notify_all();
    for (std::thread& t : helperThreads) t.join();
    helperThreads.clear();
    quitting = false;
}

void SearchPool::setThreads(int threads) {
    threads = std::clamp(threads, 1, MAX_SEARCH_THREADS);
    if (threads == this->threads()) return;
    stopHelpers();
    sharedTable().setSearchThreads(threads);
    // Contexts are some 100 KB each: made once per helper, on the heap.
    helperContexts.resize(static_cast<std::size_t>(threads - 1));
    for (auto& context : helperContexts) {
        if (!context) context = std::make_unique<SearchContext>();
    }
    idle.store(0, std::memory_order_relaxed);
    for (auto& context : helperContexts) {
        helperThreads.emplace_back([this, c = context.get()] { serve(*c); });
    }
}

bool SearchPool::open(SplitPoint& split) {
    std::lock_guard<std::mutex> guard(lock);
    if (idle.load(std::memory_order_relaxed) == 0) return false;
    split.listed.store(true, std::memory_order_relaxed);
    openSplits.push_back(&split);
    listedCount.fetch_add(1, std::memory_order_relaxed);
    listings.fetch_add(1, std::memory_order_relaxed);
    if (sleeping > 0) workArrived.notify_all();
    return true;
}

void SearchPool::unlistLocked(SplitPoint& split) {
    if (!split.listed.load(std::memory_order_relaxed)) return;
    split.listed.store(false, std::memory_order_relaxed);
    openSplits.erase(std::find(openSplits.begin(), openSplits.end(), &split));
    listedCount.fetch_sub(1, std::memory_order_relaxed);
}

void SearchPool::unlist(SplitPoint& split) {
    // Only its master lists a split, before any other thread can see it: once unlisted, a
    // split stays so, and the searchers that find out after it need not queue for the lock.
    if (!split.listed.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> guard(lock);
    unlistLocked(split);
}

SplitPoint* SearchPool::joinLocked(const SplitPoint* under) {
    SplitPoint* chosen = nullptr;
    for (SplitPoint* s : openSplits) {
        if (under && !isBelow(s, under)) continue;
        if (!chosen || s->weight > chosen->weight) chosen = s;
    }
    if (chosen) chosen->helpers.fetch_add(1, std::memory_order_acquire);
    return chosen;
}

void SearchPool::leave(SplitPoint& split) {
    // Release: what the helper wrote into the split's node is seen by the master that waits
    // for the count to fall to zero.
    split.helpers.fetch_sub(1, std::memory_order_release);
}

void SearchPool::close(SplitPoint& split, SearchContext& master) {
    unlist(split);
    if (split.helpers.load(std::memory_order_acquire) == 0) return;
    // A waiting master counts as idle, so that its helpers share their moves with it.
    idle.fetch_add(1, std::memory_order_relaxed);
    unsigned looked = listings.load(std::memory_order_relaxed) - 1;
    while (split.helpers.load(std::memory_order_acquire) > 0) {
        SplitPoint* below = nullptr;
        const unsigned now = listings.load(std::memory_order_relaxed);
        if (now != looked && listedCount.load(std::memory_order_relaxed) > 0) {
            std::lock_guard<std::mutex> guard(lock);
            below = joinLocked(&split);
            if (!below) looked = now;
        }
        if (below) {
            idle.fetch_sub(1, std::memory_order_relaxed);
            below->help(*below, master);
            leave(*below);
            idle.fetch_add(1, std::memory_order_relaxed);
        } else {
            std::this_thread::yield();
        }
    }
    idle.fetch_sub(1, std::memory_order_relaxed);
}

void SearchPool::serve(SearchContext& context) {
    using Clock = std::chrono::steady_clock;
    auto lookedSince = Clock::now();
    int spins = 0;
    unsigned looked = listings.load(std::memory_order_relaxed) - 1;
    idle.fetch_add(1, std::memory_order_relaxed);
    for (;;) {
        SplitPoint* split = nullptr;
        const unsigned now = listings.load(std::memory_order_relaxed);
        if (now != looked && listedCount.load(std::memory_order_relaxed) > 0) {
            std::lock_guard<std::mutex> guard(lock);
            if (quitting) return;
            split = joinLocked(nullptr);
            if (split) {
                idle.fetch_sub(1, std::memory_order_relaxed);
            } else {
                looked = now;
            }
        }
        if (split) {
            split->help(*split, context);
            leave(*split);
            idle.fetch_add(1, std::memory_order_relaxed);
            lookedSince = Clock::now();
            continue;
        }
        if (++spins % SPINS_PER_CLOCK_READ != 0 || Clock::now() - lookedSince < SPIN_TIME) {
            std::this_thread::yield();
            continue;
        }
        std::unique_lock<std::mutex> guard(lock);
        if (quitting) return;
        ++sleeping;
        workArrived.wait(guard, [&] { return quitting || !openSplits.empty(); });
        --sleeping;
        if (quitting) return;
        lookedSince = Clock::now();
    }
}

SearchPool& searchPool() {
    static SearchPool pool;
    return pool;
}
