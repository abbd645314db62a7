// The helper threads of a parallel search, made once and kept idle between searches.
//
// A search that wants help at a node (its first move searched in full, the others still to
// go) describes the node as a SplitPoint and opens it; idle helpers join the heaviest open
// split, each on its own search context, and take its remaining moves one by one with the
// thread that opened it (the split's master). A cut-off, the time running out or an outer
// split's stop sets the split's stop flag: the searchers below poll it with the deadline and
// unwind. The master closes the split once no move is left: until its helpers have left, it
// helps them with the splits they opened below it, so that nothing outlives the node and no
// thread sits idle while there is work. Helpers without work spin a little before they sleep:
// a search's splits come and go in microseconds.
//
// With one thread (the default, and the game's) there is no helper: no split ever opens and a
// search runs as it always did.
#pragma once

#include <atomic>
#include <cstddef>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct SearchContext;

constexpr int MAX_SEARCH_THREADS = 256;
constexpr std::size_t CACHE_LINE = 64;

struct SplitPoint {
    const SplitPoint* parent = nullptr;  // the split its master works for; none at the top
    std::atomic<bool> stop{false};
    int weight = 0;  // the remaining work's size (empties, depth): helpers join the heaviest
    // A helper's part: take moves until none is left, on the helper's context, and leave that
    // context's own position and settings as they were (a master helps on its own).
    void (*help)(SplitPoint& split, SearchContext& helper) = nullptr;
    void* node = nullptr;  // the searching code's own record of the node
    // Counted up under the pool's lock as a helper joins, down as it leaves.
    std::atomic<int> helpers{0};
    // Set under the pool's lock; read without it to skip the lock once the split is unlisted.
    std::atomic<bool> listed{false};
};

// Whether the split or one it works for has been told to stop.
inline bool splitStopped(const SplitPoint* split) {
    for (; split; split = split->parent) {
        if (split->stop.load(std::memory_order_relaxed)) return true;
    }
    return false;
}

class SearchPool {
  public:
    SearchPool() = default;
    SearchPool(const SearchPool&) = delete;
    SearchPool& operator=(const SearchPool&) = delete;
    ~SearchPool();

    // `threads` searching threads in all: the caller's and threads - 1 helpers (1..
    // MAX_SEARCH_THREADS; out of range: clamped), the shared table sized for them
    // (TranspositionTable::setSearchThreads). Never while a search runs.
    void setThreads(int threads);
    int threads() const { return static_cast<int>(helperThreads.size()) + 1; }
    bool helperIdle() const { return idle.load(std::memory_order_relaxed) > 0; }

    // Lists the split for the idle helpers; false when none is idle (the master then goes on
    // alone and must not close the split).
    bool open(SplitPoint& split);
    // No more moves to hand out: no helper joins from now on.
    void unlist(SplitPoint& split);
    // Unlists the split and, until its helpers have left it, helps on `master` (the context
    // that opened it) with the splits opened below it.
    void close(SplitPoint& split, SearchContext& master);

  private:
    void stopHelpers();
    void serve(SearchContext& context);
    void unlistLocked(SplitPoint& split);
    // The heaviest listed split below `under` (any, when null), joined; null when none.
    SplitPoint* joinLocked(const SplitPoint* under);
    void leave(SplitPoint& split);

    std::mutex lock;
    std::condition_variable workArrived;
    std::vector<SplitPoint*> openSplits;
    // The counters every searcher reads all the time, each on a cache line of its own.
    alignas(CACHE_LINE) std::atomic<int> listedCount{0};
    // Counts the splits ever listed: a thread that found nothing to join looks again, under
    // the lock, only once another has been listed.
    alignas(CACHE_LINE) std::atomic<unsigned> listings{0};
    std::vector<std::thread> helperThreads;
    std::vector<std::unique_ptr<SearchContext>> helperContexts;
    alignas(CACHE_LINE) std::atomic<int> idle{0};
    alignas(CACHE_LINE) int sleeping = 0;
    bool quitting = false;
};

// The process's one pool.
SearchPool& searchPool();
