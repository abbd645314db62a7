// The computer player's pseudo-random generator: an additive lagged-Fibonacci generator of
// degree 31 with separation 3, seeded by a linear congruential fill. Its exact sequence is
// part of what makes games reproducible from a seed. A game draws from its search context's
// source: the hash keys, the root noise, the ranking salts and the opening book's choices.
#pragma once

#include <cstdint>

class RandomSource {
  public:
    static constexpr int DEGREE = 31;
    static constexpr int SEPARATION = 3;

    // An all-zero state would only ever yield 0, so a fresh source starts as if seeded with 1.
    RandomSource() { seed(1); }

    void seed(std::uint32_t x);
    std::uint32_t next();  // 31 bits

  private:
    std::uint32_t state[DEGREE] = {};
    int front = SEPARATION;
    int rear = 0;
};
