// A search's time budget. The searches poll the clock every few thousand nodes, in the
// full-width mid-game nodes and the general solver's nodes only; once the deadline has passed
// every poll answers at once, so that the search unwinds without finishing, storing or
// publishing anything. Without a budget the poll is one comparison that never succeeds.
// A search running beside the game may also be asked to stop: the same polls read the
// request, and a stop unwinds the search as a passed deadline does.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

using SearchClock = std::chrono::steady_clock;

constexpr std::uint64_t NEVER_POLL = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t POLL_EVERY_NODES = 4096;

struct SearchDeadline {
    SearchClock::time_point at{};
    std::uint64_t nextPoll = NEVER_POLL;  // the node count at which the clock is read next
    bool active = false;
    bool expired = false;
    const std::atomic<bool>* stop = nullptr;  // a stop request, read at every poll
};

// Arms the deadline `seconds` from now; `nodes` is the search's node count at the start.
void armDeadline(SearchDeadline& deadline, double seconds, std::uint64_t nodes);
void disarmDeadline(SearchDeadline& deadline);
// Lets `stop` end the search: polled from the search's first polled node on, with or
// without a time budget. The stop request outlives arming and disarming the budget.
void watchStop(SearchDeadline& deadline, const std::atomic<bool>* stop);

// Reads the clock and the stop request; called only when the node count reached nextPoll.
bool pollDeadline(SearchDeadline& deadline, std::uint64_t nodes);

inline bool outOfTime(SearchDeadline& deadline, std::uint64_t nodes) {
    return nodes >= deadline.nextPoll && pollDeadline(deadline, nodes);
}
