#include "engine/Bitboard.h"

#include <array>
#include <bit>
#include <utility>

#include "engine/BitMoves.h"
#include "engine/Board.h"

namespace {

constexpr std::uint64_t CORNERS = 0x8100000000000081ull;
constexpr int MOVE_WEIGHT = 128;

// The eight directions as bit shifts, in the mailbox direction order (east, west, south-west,
// north-east, south, north, south-east, north-west): mailbox offsets 1, -1, 9, -9, 10, -10,
// 11, -11 become bit offsets 1, -1, 7, -7, 8, -8, 9, -9.
constexpr int BIT_SHIFT[DIRECTION_COUNT] = {1, -1, 7, -7, 8, -8, 9, -9};
constexpr int STEP_X[DIRECTION_COUNT] = {1, -1, -1, 1, 0, 0, 1, -1};
constexpr int STEP_Y[DIRECTION_COUNT] = {0, 0, 1, -1, 1, -1, 1, -1};

// Squares beyond bit i in direction k, up to the edge.
constexpr std::uint64_t rayMask(int i, int k) {
    std::uint64_t mask = 0;
    int x = i % 8 + STEP_X[k], y = i / 8 + STEP_Y[k];
    for (; x >= 0 && x < 8 && y >= 0 && y < 8; x += STEP_X[k], y += STEP_Y[k]) {
        mask |= std::uint64_t{1} << (8 * y + x);
    }
    return mask;
}

// The run of opponent discs next to the square along a ray, when an own disc closes it.
// The nearest non-opponent square on the ray is its lowest bit for rays that go up in bit
// order and its highest bit for the others.
template <std::uint64_t Ray, bool Upward>
inline std::uint64_t flipsAlong(std::uint64_t own, std::uint64_t opp) {
    const std::uint64_t stops = ~opp & Ray;
    std::uint64_t nearest, between;
    if constexpr (Upward) {
        nearest = stops & (0 - stops);
        between = (nearest - 1) & Ray;
    } else {
        nearest = std::bit_floor(stops);
        between = ~((nearest << 1) - 1) & Ray;
    }
    return (nearest & own) ? between : 0;
}

template <int I, int K>
inline std::uint64_t flipsInDirection(std::uint64_t own, std::uint64_t opp) {
    if constexpr (usableDirections[bitSquare(I)] & (1u << K)) {
        return flipsAlong<rayMask(I, K), (BIT_SHIFT[K] > 0)>(own, opp);
    } else {
        return 0;
    }
}

template <int I, int... K>
inline std::uint64_t flipsAt(std::uint64_t own, std::uint64_t opp,
                             std::integer_sequence<int, K...>) {
    return (flipsInDirection<I, K>(own, opp) | ...);
}

template <int I>
std::uint64_t flipSquare(std::uint64_t own, std::uint64_t opp) {
    return flipsAt<I>(own, opp, std::make_integer_sequence<int, DIRECTION_COUNT>{});
}

template <int... I>
constexpr std::array<BitboardFlip, BITBOARD_FLIP_TABLE_SIZE> makeFlipTable(
    std::integer_sequence<int, I...>) {
    std::array<BitboardFlip, BITBOARD_FLIP_TABLE_SIZE> table{};
    ((table[bitSquare(I) - A1] = &flipSquare<I>), ...);
    return table;
}

}  // namespace

const std::array<BitboardFlip, BITBOARD_FLIP_TABLE_SIZE> bitboardFlipTable =
    makeFlipTable(std::make_integer_sequence<int, BOARD_SQUARES>{});

BitboardPair toBitboards(const BoardState& board, Color c) {
    std::uint64_t own = 0, opp = 0;
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        Color cell = board.cells[bitSquare(i)];
        if (cell == c)
            own |= std::uint64_t{1} << i;
        else if (cell == opponent(c))
            opp |= std::uint64_t{1} << i;
    }
    return {Bitboard::fromBits(own), Bitboard::fromBits(opp)};
}

std::uint64_t mobilityBits(std::uint64_t own, std::uint64_t opp) {
    return bitmoves::moveSet(own, opp);
}

Bitboard mobilitySet(Bitboard own, Bitboard opp) {
    return Bitboard::fromBits(mobilityBits(own.bits(), opp.bits()));
}

int mobilityCount(Bitboard own, Bitboard opp) {
    return countBits(mobilityBits(own.bits(), opp.bits()));
}

int weightedMobility(Bitboard own, Bitboard opp) {
    const std::uint64_t moves = mobilityBits(own.bits(), opp.bits());
    return MOVE_WEIGHT * (countBits(moves) + countBits(moves & CORNERS));
}

int popCount64(std::uint32_t hi, std::uint32_t lo) {
    return countBits(Bitboard{hi, lo}.bits());
}
