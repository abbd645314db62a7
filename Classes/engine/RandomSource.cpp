/*
 * Fills the state from a seed, then draws by adding one lagged entry to another in a circular
 * table.
 */
#include "engine/RandomSource.h"

namespace {

constexpr std::uint32_t LCG_MULTIPLIER = 1103515245u;
constexpr std::uint32_t LCG_INCREMENT = 12345u;
constexpr int WARM_UP_DRAWS = 10 * RandomSource::DEGREE;  // lets the fill's regularity fade out

}  // namespace

void RandomSource::seed(std::uint32_t x) {
    state[0] = x;
    for (int i = 1; i < DEGREE; ++i) state[i] = state[i - 1] * LCG_MULTIPLIER + LCG_INCREMENT;
    // Both indexes restart before the warm-up, so reseeding with the same value repeats the same
    // sequence.
    rear = 0;
    front = SEPARATION;
    for (int i = 0; i < WARM_UP_DRAWS; ++i) next();
}

std::uint32_t RandomSource::next() {
    state[front] += state[rear];
    std::uint32_t result = state[front] >> 1;
    if (++front == DEGREE) front = 0;
    if (++rear == DEGREE) rear = 0;
    return result;
}
