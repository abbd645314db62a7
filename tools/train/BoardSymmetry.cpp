/*
 * Moves 64-bit disc sets through the board's symmetries with masked shifts and picks one
 * representative per position, so that its images hash alike. transformBits chains the bit
 * permutations, canonicalBoard applies it to both disc sets together, and canonicalHash mixes the
 * pair chosen.
 */
#include "BoardSymmetry.h"

namespace train {

namespace {

constexpr int COLUMNS_MIRRORED = 1, ROWS_MIRRORED = 2, TRANSPOSED = 4;
// Masks of the delta swaps: bits whose partner lies `shift` places higher.
constexpr std::uint64_t HALF_COLUMNS = 0x0f0f0f0f0f0f0f0f, PAIR_COLUMNS = 0x3333333333333333,
                        ODD_COLUMNS = 0x5555555555555555;
constexpr std::uint64_t ODD_ROWS = 0x00ff00ff00ff00ff, PAIR_ROWS = 0x0000ffff0000ffff;
constexpr int ROW = 8, TWO_ROWS = 16, HALF_BOARD = 32;
constexpr std::uint64_t TRANSPOSE_4 = 0x0f0f0f0f00000000, TRANSPOSE_2 = 0x3333000033330000,
                        TRANSPOSE_1 = 0x5500550055005500;
constexpr int TRANSPOSE_SHIFT_4 = 28, TRANSPOSE_SHIFT_2 = 14, TRANSPOSE_SHIFT_1 = 7;
// The two steps of a 64-bit finaliser (splitmix64's), which spreads every input bit.
constexpr std::uint64_t MIX_1 = 0xbf58476d1ce4e5b9, MIX_2 = 0x94d049bb133111eb,
                        GOLDEN = 0x9e3779b97f4a7c15;
constexpr int MIX_SHIFT_1 = 30, MIX_SHIFT_2 = 27, MIX_SHIFT_3 = 31;

// Swaps neighbours, then pairs, then halves within each byte: bit 0 goes to 1, 3 and finally 7.
std::uint64_t mirrorColumns(std::uint64_t b) {
    b = ((b >> 1) & ODD_COLUMNS) | ((b & ODD_COLUMNS) << 1);
    b = ((b >> 2) & PAIR_COLUMNS) | ((b & PAIR_COLUMNS) << 2);
    return ((b >> 4) & HALF_COLUMNS) | ((b & HALF_COLUMNS) << 4);
}

std::uint64_t mirrorRows(std::uint64_t b) {
    b = ((b >> ROW) & ODD_ROWS) | ((b & ODD_ROWS) << ROW);
    b = ((b >> TWO_ROWS) & PAIR_ROWS) | ((b & PAIR_ROWS) << TWO_ROWS);
    return (b >> HALF_BOARD) | (b << HALF_BOARD);
}

// Swaps the bits of each pair (x, y) <-> (y, x), `mask` marking the lower bit of each pair.
std::uint64_t deltaSwap(std::uint64_t b, std::uint64_t mask, int shift) {
    // t marks the pairs whose two bits differ, and flipping both swaps them: with TRANSPOSE_1, a
    // lone bit 8 moves to bit 1.
    const std::uint64_t t = mask & (b ^ (b << shift));
    return b ^ t ^ (t >> shift);
}

std::uint64_t transpose(std::uint64_t b) {
    b = deltaSwap(b, TRANSPOSE_4, TRANSPOSE_SHIFT_4);
    b = deltaSwap(b, TRANSPOSE_2, TRANSPOSE_SHIFT_2);
    return deltaSwap(b, TRANSPOSE_1, TRANSPOSE_SHIFT_1);
}

std::uint64_t mix(std::uint64_t x) {
    x = (x ^ (x >> MIX_SHIFT_1)) * MIX_1;
    x = (x ^ (x >> MIX_SHIFT_2)) * MIX_2;
    return x ^ (x >> MIX_SHIFT_3);
}

}  // namespace

std::uint64_t transformBits(std::uint64_t b, int s) {
    if (s & COLUMNS_MIRRORED) b = mirrorColumns(b);
    if (s & ROWS_MIRRORED) b = mirrorRows(b);
    // Has to follow the mirrors: for s = 6, bit 0 goes to 56 and then 7, while transposing first
    // would end at 56.
    if (s & TRANSPOSED) b = transpose(b);
    return b;
}

CanonicalBoard canonicalBoard(std::uint64_t mover, std::uint64_t opponent) {
    CanonicalBoard best{mover, opponent};
    for (int s = 1; s < SYMMETRIES; ++s) {
        const CanonicalBoard image{transformBits(mover, s), transformBits(opponent, s)};
        // Different symmetries can give the same mover set, so the opponent's discs break the tie
        // and the choice stays independent of the starting image.
        if (image.mover < best.mover ||
            (image.mover == best.mover && image.opponent < best.opponent))
            best = image;
    }
    return best;
}

std::uint64_t canonicalHash(std::uint64_t mover, std::uint64_t opponent) {
    const CanonicalBoard c = canonicalBoard(mover, opponent);
    // mix(0) is 0, so the constant keeps an empty opponent set from contributing nothing. The
    // nesting makes the two sides' roles count.
    return mix(c.mover ^ mix(c.opponent + GOLDEN));
}

}  // namespace train
