// Bitboard primitives for the endgame solver: square (x, y) is bit 8*y + x; `lo` holds rows
// 1..4, `hi` rows 5..8. Sets are passed as (own, opponent), each as (hi, lo).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/Types.h"

struct Bitboard {
    std::uint32_t hi;
    std::uint32_t lo;

    constexpr std::uint64_t bits() const { return (std::uint64_t{hi} << 32) | lo; }
    static constexpr Bitboard fromBits(std::uint64_t b) {
        return {static_cast<std::uint32_t>(b >> 32), static_cast<std::uint32_t>(b)};
    }
    friend constexpr bool operator==(Bitboard, Bitboard) = default;
};

struct BitboardPair {
    Bitboard own;
    Bitboard opponent;
};

constexpr int bitIndex(Square s) {
    return squareColumn(s) + 8 * squareRow(s);
}
constexpr Square bitSquare(int i) {
    return toSquare(i % 8, i / 8);
}

class BoardState;

// The board's discs as sets, c's first.
BitboardPair toBitboards(const BoardState& board, Color c);

Bitboard mobilitySet(Bitboard own, Bitboard opp);
int mobilityCount(Bitboard own, Bitboard opp);
int weightedMobility(Bitboard own, Bitboard opp);  // 128 per move, corners count twice
int popCount64(std::uint32_t hi, std::uint32_t lo);

// The set bits of a 64-bit set by shifts and adds: without the POPCNT instruction (the
// portable build) the standard count is a library call, several times slower in the solver.
constexpr int countBitsPortable(std::uint64_t b) {
    b = b - ((b >> 1) & 0x5555555555555555ull);
    b = (b & 0x3333333333333333ull) + ((b >> 2) & 0x3333333333333333ull);
    b = (b + (b >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<int>((b * 0x0101010101010101ull) >> 56);
}

// The count the hot paths use: the instruction where the build targets it.
constexpr int countBits(std::uint64_t b) {
#if defined(__POPCNT__)
    return std::popcount(b);
#else
    return countBitsPortable(b);
#endif
}

// One flip function per square: returns the discs a move there flips (none for an illegal
// move). The mover's new set is own | flips | the square, the opponent's opp & ~flips.
using BitboardFlip = std::uint64_t (*)(std::uint64_t own, std::uint64_t opp);
constexpr int BITBOARD_FLIP_TABLE_SIZE = H8 - A1 + 1;
extern const std::array<BitboardFlip, BITBOARD_FLIP_TABLE_SIZE>
    bitboardFlipTable;  // by square - A1

inline std::uint64_t bitboardFlips(Square s, std::uint64_t own, std::uint64_t opp) {
    return bitboardFlipTable[s - A1](own, opp);
}

// 64-bit forms used by the hot paths.
std::uint64_t mobilityBits(std::uint64_t own, std::uint64_t opp);

constexpr std::uint64_t FILE_A = 0x0101010101010101ull;
// Multiplying a column's bits (one per row, at column a) by this gathers row y into bit y
// of the top byte.
constexpr std::uint64_t COLUMN_GATHER = 0x0102040810204080ull;

// Column x of a set as eight bits, row 1 lowest.
constexpr unsigned columnBits(std::uint64_t b, int x) {
    return static_cast<unsigned>((((b >> x) & FILE_A) * COLUMN_GATHER) >> 56);
}
