#include "engine/RandomSource.h"

namespace {

constexpr std::uint32_t LCG_MULTIPLIER = 1103515245u;
constexpr std::uint32_t LCG_INCREMENT = 12345u;
constexpr int WARM_UP_DRAWS = 10 * RandomSource::DEGREE;  // lets the fill's regularity fade out

}  // namespace

RandomSource randomSource;

void RandomSource::seed(std::uint32_t x) {
    state_[0] = x;
    for (int i = 1; i < DEGREE; ++i) state_[i] = state_[i - 1] * LCG_MULTIPLIER + LCG_INCREMENT;
    rear_ = 0;
    front_ = SEPARATION;
    for (int i = 0; i < WARM_UP_DRAWS; ++i) next();
}

std::uint32_t RandomSource::next() {
    state_[front_] += state_[rear_];
    std::uint32_t result = state_[front_] >> 1;
    if (++front_ == DEGREE) front_ = 0;
    if (++rear_ == DEGREE) rear_ = 0;
    return result;
}

void seedRandom(std::uint32_t x) {
    randomSource.seed(x);
}

std::uint32_t nextRandom() {
    return randomSource.next();
}
