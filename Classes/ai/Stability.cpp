/*
 * Counts discs of one side that can't be flipped for the rest of the game, which the endgame
 * solver turns into a bound on the score. An edge is read as an eight-digit base-3 number, and
 * tables filled at start-up say for each such number which of its discs are stable. A board query
 * turns the edge bits of both sides into that number and looks the answer up; this alone gives the
 * cheap edge count. The full count takes the same edge discs as a seed and grows inward from them
 * until a round adds nothing.
 */
#include "ai/Stability.h"

#include <array>
#include <bit>

#include "engine/Bitboard.h"

namespace {

constexpr int EDGE = 8;
// Own and opponent sit at 0 and 2 so that 2 - digit swaps the colours, and empty at 1 so that a
// disc moves the all-empty number down or up by one power of 3.
constexpr int DIGIT_OWN = 0, DIGIT_EMPTY = 1, DIGIT_OPP = 2;
constexpr int POWERS[EDGE + 1] = {1, 3, 9, 27, 81, 243, 729, 2187, 6561};
// 1 + 3 + 9 + ... + 2187 = 3280, the number edgeIndex() starts from.
constexpr int ALL_EMPTY = (EDGE_CONTENTS - 1) / 2;  // every digit 1
// Corners sit on two edges each and count once per edge; the six inner squares count twice,
// so half the sum over the four edges counts every stable edge disc once.
constexpr int POSITION_WEIGHT[EDGE] = {1, 2, 2, 2, 2, 2, 2, 1};

struct StabilityTables {
    std::array<std::uint8_t, EDGE_CONTENTS> stableMask;       // stable discs of both colours
    std::array<std::uint8_t, EDGE_CONTENTS> ownStableWeight;  // weighted count of digit-0 ones
    std::array<std::uint16_t, 256> binaryToTernary;           // sum of 3^i over the set bits
};

int digitAt(int content, int i) {
    return content / POWERS[i] % 3;
}

// The difference may be negative, so this both raises and lowers a digit; the other digits stay as
// they are.
int withDigit(int content, int i, int digit) {
    return content + (digit - digitAt(content, i)) * POWERS[i];
}

// Places `digit` at empty position p and flips along the edge; returns the new content and
// the mask of positions that changed colour.
int playOnEdge(int content, int p, int digit, unsigned& flipped) {
    const int other = 2 - digit;
    flipped = 0;
    int result = withDigit(content, p, digit);
    for (int step : {-1, 1}) {
        unsigned run = 0;
        int q = p + step;
        while (q >= 0 && q < EDGE && digitAt(content, q) == other) {
            run |= 1u << q;
            q += step;
        }
        // A run counts only when a disc of the placed colour closes it; one that ends at an empty
        // square or off the edge flips nothing. With own at 0 and opponent at 1 (content 3282),
        // own placed at 2 gives 3273, and flipping position 1 gives 3267.
        if (run && q >= 0 && q < EDGE && digitAt(content, q) == digit) flipped |= run;
    }
    for (int q = 0; q < EDGE; ++q) {
        if (flipped & (1u << q)) result = withDigit(result, q, digit);
    }
    return result;
}

unsigned occupiedMask(int content) {
    unsigned mask = 0;
    for (int i = 0; i < EDGE; ++i) {
        if (digitAt(content, i) != DIGIT_EMPTY) mask |= 1u << i;
    }
    return mask;
}

// A disc is stable when every placement of either colour on any empty square (edge moves
// need not flip along the edge: the flip may come from another line) leaves it unflipped
// and stable in the resulting content. Contents with fewer empties are solved first.
void solveEdgeStability(std::array<std::uint8_t, EDGE_CONTENTS>& stableMask) {
    std::array<int, EDGE_CONTENTS> byEmpties{};
    std::array<int, EDGE + 1> start{};
    // A counting sort by number of empties: count each group, turn the counts into start offsets,
    // then drop every content into its group.
    for (int c = 0; c < EDGE_CONTENTS; ++c) ++start[EDGE - std::popcount(occupiedMask(c))];
    for (int e = 0, sum = 0; e <= EDGE; ++e) {
        const int count = start[e];
        start[e] = sum;
        sum += count;
    }
    auto next = start;
    for (int c = 0; c < EDGE_CONTENTS; ++c) {
        byEmpties[next[EDGE - std::popcount(occupiedMask(c))]++] = c;
    }
    for (int content : byEmpties) {
        // A full edge has no empty square to try, so all its discs stay stable: the base of the
        // recursion. Starting from the occupied squares also keeps a disc placed at p below out of
        // the result.
        unsigned stable = occupiedMask(content);
        for (int p = 0; p < EDGE && stable; ++p) {
            if (digitAt(content, p) != DIGIT_EMPTY) continue;
            for (int digit : {DIGIT_OWN, DIGIT_OPP}) {
                unsigned flipped = 0;
                const int after = playOnEdge(content, p, digit, flipped);
                // The content after the move has one empty fewer, so its mask is already final; in
                // any other order this would read an unfilled zero.
                stable &= stableMask[after] & ~flipped;
            }
        }
        stableMask[content] = static_cast<std::uint8_t>(stable);
    }
}

// The largest weight is 14, for eight stable own discs.
void weighOwnStableDiscs(const std::array<std::uint8_t, EDGE_CONTENTS>& stableMask,
                         std::array<std::uint8_t, EDGE_CONTENTS>& ownStableWeight) {
    for (int c = 0; c < EDGE_CONTENTS; ++c) {
        int weight = 0;
        for (int i = 0; i < EDGE; ++i) {
            if ((stableMask[c] & (1u << i)) && digitAt(c, i) == DIGIT_OWN) {
                weight += POSITION_WEIGHT[i];
            }
        }
        ownStableWeight[c] = static_cast<std::uint8_t>(weight);
    }
}

// Made once at start-up; constant afterwards.
const StabilityTables TABLES = [] {
    StabilityTables t{};
    // Bits 0 and 2 set, for example, give 1 + 9 = 10.
    for (unsigned bits = 0; bits < t.binaryToTernary.size(); ++bits) {
        int value = 0;
        for (int i = 0; i < EDGE; ++i) {
            if (bits & (1u << i)) value += POWERS[i];
        }
        t.binaryToTernary[bits] = static_cast<std::uint16_t>(value);
    }
    // The weights are computed from the masks, so the masks must be filled first.
    solveEdgeStability(t.stableMask);
    weighOwnStableDiscs(t.stableMask, t.ownStableWeight);
    return t;
}();

constexpr std::uint64_t FILE_H = FILE_A << 7;
constexpr std::uint64_t RANK_1 = 0xffull;
constexpr std::uint64_t RANK_8 = RANK_1 << 56;
constexpr std::uint64_t BOARD_EDGE = FILE_A | FILE_H | RANK_1 | RANK_8;

unsigned rowBits(std::uint64_t b, int y) {
    return static_cast<unsigned>(b >> (8 * y)) & 0xff;
}

std::uint64_t spreadRow(unsigned bits, int y) {
    return std::uint64_t{bits} << (8 * y);
}

std::uint64_t spreadColumn(unsigned bits, int x) {
    std::uint64_t out = 0;
    for (int y = 0; y < EDGE; ++y) {
        if (bits & (1u << y)) out |= std::uint64_t{1} << (8 * y + x);
    }
    return out;
}

// Each own disc takes its digit from 1 to 0 and each opposing disc from 1 to 2. Own at 0 and
// opponent at 1 give 3280 - 1 + 3 = 3282. The two sets must not overlap and must fit in eight
// bits.
int edgeIndex(unsigned own, unsigned opp) {
    return ALL_EMPTY - TABLES.binaryToTernary[own] + TABLES.binaryToTernary[opp];
}

struct Diagonals {
    std::array<std::uint64_t, 15> main, anti;
};

constexpr Diagonals makeDiagonals() {
    Diagonals d{};
    for (int y = 0; y < EDGE; ++y) {
        for (int x = 0; x < EDGE; ++x) {
            const std::uint64_t bit = std::uint64_t{1} << (8 * y + x);
            // Both y - x + 7 and x + y run from 0 to 14, one slot per diagonal, down to the single
            // corner squares.
            d.main[y - x + 7] |= bit;
            d.anti[x + y] |= bit;
        }
    }
    return d;
}

constexpr Diagonals DIAGONALS = makeDiagonals();

std::uint64_t fullRows(std::uint64_t filled) {
    std::uint64_t out = 0;
    for (int y = 0; y < EDGE; ++y) {
        if (rowBits(filled, y) == 0xff) out |= spreadRow(0xff, y);
    }
    return out;
}

// Folding the rows together leaves bit x of the low byte set only if column x is filled in all
// eight rows; the multiplication copies that byte into every row.
std::uint64_t fullColumns(std::uint64_t filled) {
    std::uint64_t f = filled;
    f &= f >> 32;
    f &= f >> 16;
    f &= f >> 8;
    return (f & 0xff) * FILE_A;
}

std::uint64_t fullLines(std::uint64_t filled, const std::array<std::uint64_t, 15>& lines) {
    std::uint64_t out = 0;
    for (std::uint64_t line : lines) {
        if ((filled & line) == line) out |= line;
    }
    return out;
}

std::uint64_t stableEdgeDiscs(std::uint64_t own, std::uint64_t opp) {
    std::uint64_t out = 0;
    for (int y : {0, 7}) {
        const int content = edgeIndex(rowBits(own, y), rowBits(opp, y));
        out |= spreadRow(TABLES.stableMask[content], y);
    }
    for (int x : {0, 7}) {
        const int content = edgeIndex(columnBits(own, x), columnBits(opp, x));
        out |= spreadColumn(TABLES.stableMask[content], x);
    }
    // The masks hold stable discs of both colours, so the other side's are dropped here. A corner
    // found on two edges is merged by the or.
    return out & own;
}

}  // namespace

std::uint8_t stableEdgeMask(int content) {
    return TABLES.stableMask[content];
}

int edgeStability(std::uint64_t own, std::uint64_t opp) {
    int sum = TABLES.ownStableWeight[edgeIndex(rowBits(own, 0), rowBits(opp, 0))] +
              TABLES.ownStableWeight[edgeIndex(rowBits(own, 7), rowBits(opp, 7))] +
              TABLES.ownStableWeight[edgeIndex(columnBits(own, 0), columnBits(opp, 0))] +
              TABLES.ownStableWeight[edgeIndex(columnBits(own, 7), columnBits(opp, 7))];
    // The halving is exact: a corner can't be flipped along an edge, so it is stable on both of
    // its edges and adds 1 twice. Four lone corners give 2 per edge, 8 in all, and so 4.
    return sum / 2;
}

int stableDiscs(std::uint64_t own, std::uint64_t opp) {
    const std::uint64_t filled = own | opp;
    // A disc can't be flipped along a line that is full, nor along one where it has the border on
    // one side, since no disc can close the run there. Hence the side files count as secure
    // horizontally, the end ranks vertically, and the whole border diagonally.
    const std::uint64_t horizontal = fullRows(filled) | FILE_A | FILE_H;
    const std::uint64_t vertical = fullColumns(filled) | RANK_1 | RANK_8;
    const std::uint64_t mainDiagonal = fullLines(filled, DIAGONALS.main) | BOARD_EDGE;
    const std::uint64_t antiDiagonal = fullLines(filled, DIAGONALS.anti) | BOARD_EDGE;
    std::uint64_t stable =
        stableEdgeDiscs(own, opp) | (own & horizontal & vertical & mainDiagonal & antiDiagonal);
    for (;;) {
        // A stable neighbour of the same colour on a line secures a disc along that line too. The
        // file masks drop bits that a shift wraps round to the opposite side; vertical shifts need
        // none, as their bits fall off the board.
        const std::uint64_t h = horizontal | ((stable << 1) & ~FILE_A) | ((stable >> 1) & ~FILE_H);
        const std::uint64_t v = vertical | (stable << 8) | (stable >> 8);
        const std::uint64_t d1 =
            mainDiagonal | ((stable << 9) & ~FILE_A) | ((stable >> 9) & ~FILE_H);
        const std::uint64_t d2 =
            antiDiagonal | ((stable << 7) & ~FILE_H) | ((stable >> 7) & ~FILE_A);
        // A disc joins only when all four lines are secure. The set only grows and stays within
        // own, so the loop ends.
        const std::uint64_t grown = stable | (own & h & v & d1 & d2);
        if (grown == stable) break;
        stable = grown;
    }
    return countBits(stable);
}
