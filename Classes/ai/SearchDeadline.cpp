/*
 * Keeps a search's time budget and stop request in one SearchDeadline, where nextPoll decides when
 * outOfTime next gets past its single comparison.
 */
#include "ai/SearchDeadline.h"

void armDeadline(SearchDeadline& deadline, double seconds, std::uint64_t nodes) {
    const auto budget =
        std::chrono::duration_cast<SearchClock::duration>(std::chrono::duration<double>(seconds));
    // The new value is built before it is assigned, so the old stop pointer carries over.
    deadline = {.at = SearchClock::now() + budget,
                .nextPoll = nodes,
                .active = true,
                .expired = false,
                .stop = deadline.stop};
}

void disarmDeadline(SearchDeadline& deadline) {
    watchStop(deadline, deadline.stop);
}

void watchStop(SearchDeadline& deadline, const std::atomic<bool>* stop) {
    // Fields left out return to their defaults, which also drops an armed budget and clears
    // expired.
    deadline = {.nextPoll = stop != nullptr ? 0 : NEVER_POLL, .stop = stop};
}

bool pollDeadline(SearchDeadline& deadline, std::uint64_t nodes) {
    if (!deadline.active && deadline.stop == nullptr) {
        deadline.nextPoll = NEVER_POLL;
        return false;
    }
    const bool stopped = deadline.stop != nullptr && deadline.stop->load(std::memory_order_relaxed);
    // Expiry latches: a stop flag later lowered does not revive the search; otherwise a poll at
    // node 10000 sets the next at 14096.
    if (!deadline.expired && (stopped || (deadline.active && SearchClock::now() >= deadline.at)))
        deadline.expired = true;
    // Once expired, every later poll answers at once.
    deadline.nextPoll = deadline.expired ? 0 : nodes + POLL_EVERY_NODES;
    return deadline.expired;
}
