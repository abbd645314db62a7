// Moves and flips on 64-bit sets (a1 = bit 0, bit 8*y + x), inline for the solver's inner
// loops: no call through a table, no loop per direction, no shared result word.
//
//   flipSet(i, own, opp)   the opponent discs a move at bit i flips (0: no flip, illegal)
//   moveSet(own, opp)      the empty squares where own has a legal move
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/Types.h"

namespace bitmoves {

constexpr int RAY_DIRECTIONS = 4;  // per half: the rays towards higher and towards lower bits
constexpr std::uint64_t NOT_EDGE_COLUMNS = 0x7e7e7e7e7e7e7e7eull;  // columns b..g

// The squares beyond each bit, up to the board's edge, along the four directions that raise
// the bit index (steps +1, +7, +8, +9) and the four that lower it (-1, -7, -8, -9).
struct Rays {
    std::uint64_t up[RAY_DIRECTIONS];
    std::uint64_t down[RAY_DIRECTIONS];
};

constexpr int STEP_X[RAY_DIRECTIONS] = {1, -1, 0, 1};
constexpr int STEP_Y[RAY_DIRECTIONS] = {0, 1, 1, 1};
constexpr int BOARD_SIDE = 8;
constexpr int TOP_BIT = BOARD_SQUARES - 1;
constexpr int CACHE_LINE = 64;  // bytes; a square's rays fill one line

constexpr std::uint64_t rayFrom(int i, int dx, int dy) {
    std::uint64_t ray = 0;
    for (int x = i % BOARD_SIDE + dx, y = i / BOARD_SIDE + dy;
         x >= 0 && x < BOARD_SIDE && y >= 0 && y < BOARD_SIDE; x += dx, y += dy) {
        ray |= std::uint64_t{1} << (BOARD_SIDE * y + x);
    }
    return ray;
}

constexpr std::array<Rays, BOARD_SQUARES> makeRays() {
    std::array<Rays, BOARD_SQUARES> rays{};
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        for (int k = 0; k < RAY_DIRECTIONS; ++k) {
            rays[i].up[k] = rayFrom(i, STEP_X[k], STEP_Y[k]);
            rays[i].down[k] = rayFrom(i, -STEP_X[k], -STEP_Y[k]);
        }
    }
    return rays;
}

alignas(CACHE_LINE) inline constexpr std::array<Rays, BOARD_SQUARES> RAYS = makeRays();

// Along each ray the nearest square that does not hold an opponent disc ends the run; the run
// flips when that square is own. Rays towards higher bits find it as the lowest set bit,
// rays towards lower bits as the highest.
inline std::uint64_t flipsUp(std::uint64_t ray, std::uint64_t own, std::uint64_t opp) {
    const std::uint64_t stops = ~opp & ray;
    const std::uint64_t end = stops & (0 - stops) & own;
    return (end - (end != 0)) & ray;
}

inline std::uint64_t flipsDown(std::uint64_t ray, std::uint64_t own, std::uint64_t opp) {
    // Shifted up one with bit 0 set, a ray without a stop ends below the board, and the top
    // bit is found without a test for zero (a branch here mispredicts).
    const std::uint64_t stops = ((~opp & ray) << 1) | 1;
    const std::uint64_t above = std::uint64_t{1} << (TOP_BIT - std::countl_zero(stops));
    return (0 - (above & (own << 1))) & ray;
}

inline std::uint64_t flipSet(int i, std::uint64_t own, std::uint64_t opp) {
    const Rays& r = RAYS[i];
    return flipsUp(r.up[0], own, opp) | flipsUp(r.up[1], own, opp) | flipsUp(r.up[2], own, opp) |
           flipsUp(r.up[3], own, opp) | flipsDown(r.down[0], own, opp) |
           flipsDown(r.down[1], own, opp) | flipsDown(r.down[2], own, opp) |
           flipsDown(r.down[3], own, opp);
}

template <int N>
constexpr std::uint64_t shifted(std::uint64_t b) {
    if constexpr (N > 0) {
        return b << N;
    } else {
        return b >> -N;
    }
}

// Squares one step beyond a run of `runs` that starts next to own, in direction N: the run
// is grown one step, then twice by two steps, which covers the longest run of six.
template <int N>
inline std::uint64_t beyondRuns(std::uint64_t own, std::uint64_t runs) {
    std::uint64_t t = runs & shifted<N>(own);
    t |= runs & shifted<N>(t);
    const std::uint64_t pairs = runs & shifted<N>(runs);
    t |= pairs & shifted<2 * N>(t);
    t |= pairs & shifted<2 * N>(t);
    return shifted<N>(t);
}

inline std::uint64_t moveSet(std::uint64_t own, std::uint64_t opp) {
    // Runs along rows and diagonals may not wrap from one edge column to the other.
    const std::uint64_t inner = opp & NOT_EDGE_COLUMNS;
    const std::uint64_t moves = beyondRuns<1>(own, inner) | beyondRuns<-1>(own, inner) |
                                beyondRuns<8>(own, opp) | beyondRuns<-8>(own, opp) |
                                beyondRuns<7>(own, inner) | beyondRuns<-7>(own, inner) |
                                beyondRuns<9>(own, inner) | beyondRuns<-9>(own, inner);
    return moves & ~(own | opp);
}

}  // namespace bitmoves
