// Flip counts for the last empty square. With every other square occupied, the discs a move
// at s flips depend only on the mover's discs: along each of the eight directions, every
// square up to the nearest mover's disc flips, or none when the line holds no mover's disc.
// One straight-line function per square, reached through a table by square code.
#pragma once

#include <array>
#include <cstdint>

#include "engine/BitMoves.h"
#include "engine/Bitboard.h"
#include "engine/Types.h"

using LastFlipCounter = int (*)(std::uint64_t mover);
constexpr int LAST_FLIP_TABLE_SIZE = H8 - A1 + 1;  // square codes 11..88, frame entries empty
extern const std::array<LastFlipCounter, LAST_FLIP_TABLE_SIZE> lastFlipTable;

// Number of discs a move at the last empty square s flips for the side owning `mover`.
inline int countLastFlips(Square s, std::uint64_t mover) {
    return lastFlipTable[s - A1](mover);
}

// The same count inline, by bit index (8*y + x), from per-square masks instead of a call
// through the table: the solver counts the last square millions of times per second.
namespace lastflips {

constexpr int LINE = 8;
constexpr int PATTERNS = 256;
constexpr int TOP_BYTE_SHIFT = 56;

struct SquareLines {
    std::uint64_t mainDiagonal, antiDiagonal;  // the diagonals through the square
    std::uint8_t x, y;
};

extern const std::array<std::array<std::uint8_t, PATTERNS>, LINE> LINE_FLIPS;
extern const std::array<SquareLines, BOARD_SQUARES> SQUARE_LINES;

inline int countAt(int i, std::uint64_t mover) {
    const SquareLines& l = SQUARE_LINES[i];
    const unsigned row = static_cast<unsigned>(mover >> (LINE * l.y)) & (PATTERNS - 1);
    const unsigned column = columnBits(mover, l.x);
    // A diagonal holds at most one square per column: summed over rows, its bits land in the
    // top byte by column.
    const unsigned mainLine =
        static_cast<unsigned>(((mover & l.mainDiagonal) * FILE_A) >> TOP_BYTE_SHIFT);
    const unsigned antiLine =
        static_cast<unsigned>(((mover & l.antiDiagonal) * FILE_A) >> TOP_BYTE_SHIFT);
    return LINE_FLIPS[l.x][row] + LINE_FLIPS[l.y][column] + LINE_FLIPS[l.x][mainLine] +
           LINE_FLIPS[l.x][antiLine];
}

}  // namespace lastflips
