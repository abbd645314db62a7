// Flip counts for the last empty square. With every other square occupied, the discs a move
// at s flips depend only on the mover's discs: along each of the eight directions, every
// square up to the nearest mover's disc flips, or none when the line holds no mover's disc.
// One straight-line function per square, reached through a table by square code.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Types.h"

using LastFlipCounter = int (*)(std::uint64_t mover);
constexpr int LAST_FLIP_TABLE_SIZE = H8 - A1 + 1;  // square codes 11..88, frame entries empty
extern const std::array<LastFlipCounter, LAST_FLIP_TABLE_SIZE> lastFlipTable;

// Number of discs a move at the last empty square s flips for the side owning `mover`.
inline int countLastFlips(Square s, std::uint64_t mover) {
    return lastFlipTable[s - A1](mover);
}
