#include "ai/SearchDeadline.h"

void armDeadline(SearchDeadline& deadline, double seconds, std::uint64_t nodes) {
    const auto budget =
        std::chrono::duration_cast<SearchClock::duration>(std::chrono::duration<double>(seconds));
    deadline = {
        .at = SearchClock::now() + budget, .nextPoll = nodes, .active = true, .expired = false};
}

void disarmDeadline(SearchDeadline& deadline) {
    deadline = {};
}

bool pollDeadline(SearchDeadline& deadline, std::uint64_t nodes) {
    if (!deadline.active) {
        deadline.nextPoll = NEVER_POLL;
        return false;
    }
    if (!deadline.expired && SearchClock::now() >= deadline.at) deadline.expired = true;
    // Once expired, every later poll answers at once.
    deadline.nextPoll = deadline.expired ? 0 : nodes + POLL_EVERY_NODES;
    return deadline.expired;
}
