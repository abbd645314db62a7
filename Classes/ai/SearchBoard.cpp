#include "ai/SearchBoard.h"

#include <bit>

#include "ai/Evaluation.h"
#include "engine/Bitboard.h"

SearchRow searchRows[PLY_ROWS];

namespace {

// The change of black's digit when a square turns from empty to c (-1 or +1); a flip from the
// opponent to c changes it by twice that.
constexpr int placedDigitChange(Color c) { return c - EMPTY; }

constexpr std::uint64_t NOT_EDGE_COLUMNS = 0x7e7e7e7e7e7e7e7eull;  // columns b..g
constexpr int LONGEST_RUN = 6;

// index += times x the square's weights, modulo 2^16 (the results are again indices).
inline void changeDigits(std::uint16_t* index, int bit, int times) {
    const std::uint16_t* weight = DIGIT_WEIGHTS.weight[bit];
    for (int u = 0; u < INDEX_SLOTS; ++u) index[u] = static_cast<std::uint16_t>(index[u] + times * weight[u]);
}

inline void copyIndices(const std::uint16_t* from, std::uint16_t* to) {
    for (int u = 0; u < INDEX_SLOTS; ++u) to[u] = from[u];
}

// Moves closing runs of `runs` discs in one direction, S bits up (S > 0) or down.
template <int S>
inline std::uint64_t movesInDirection(std::uint64_t own, std::uint64_t runs) {
    auto step = [](std::uint64_t b) { return S > 0 ? b << S : b >> -S; };
    std::uint64_t t = step(own) & runs;
    for (int i = 1; i < LONGEST_RUN; ++i) t |= step(t) & runs;
    return step(t);
}

}  // namespace

std::uint64_t legalMoveBits(std::uint64_t own, std::uint64_t opp) {
    // Runs along a row or a diagonal may not wrap from one edge column to the other.
    const std::uint64_t inner = opp & NOT_EDGE_COLUMNS;
    const std::uint64_t moves = movesInDirection<1>(own, inner) | movesInDirection<-1>(own, inner) |
                                movesInDirection<7>(own, inner) | movesInDirection<-7>(own, inner) |
                                movesInDirection<8>(own, opp) | movesInDirection<-8>(own, opp) |
                                movesInDirection<9>(own, inner) | movesInDirection<-9>(own, inner);
    return moves & ~(own | opp);
}

void computePatternIndices(const Color* cells, std::uint16_t* index) {
    for (int u = 0; u < PATTERN_USE_COUNT; ++u) {
        const PatternUse& use = PATTERN_USES[u];
        int value = 0;
        for (int k = use.length - 1; k >= 0; --k) value = value * DIGIT_BASE + cells[use.squares[k]];
        index[u] = static_cast<std::uint16_t>(value);
    }
    for (int u = PATTERN_USE_COUNT; u < INDEX_SLOTS; ++u) index[u] = 0;
}

void loadSearchRow() {
    if (static_cast<unsigned>(board.ply) >= static_cast<unsigned>(PLY_ROWS)) return;
    SearchRow& row = searchRows[board.ply];
    row.discs[BLACK] = row.discs[EMPTY] = row.discs[WHITE] = 0;
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const Color cell = board.cells[bitSquare(i)];
        if (cell == BLACK || cell == WHITE) row.discs[cell] |= std::uint64_t{1} << i;
    }
    computePatternIndices(board.cells, row.index);
}

void advanceSearchRow(Color c, Square s) {
    const int ply = board.ply;
    const SearchRow& from = searchRows[ply - 1];
    SearchRow& to = searchRows[ply];
    copyIndices(from.index, to.index);
    const int placed = placedDigitChange(c);
    changeDigits(to.index, std::countr_zero(SQUARE_BITS[s]), placed);
    const int n = board.flipCount[ply - 1];
    const std::uint8_t* flipped = board.flipStack + board.flipStackTop - n;
    std::uint64_t flips = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t bit = SQUARE_BITS[flipped[i]];
        flips |= bit;
        changeDigits(to.index, std::countr_zero(bit), 2 * placed);
    }
    to.discs[c] = from.discs[c] | flips | SQUARE_BITS[s];
    to.discs[opponent(c)] = from.discs[opponent(c)] & ~flips;
}

std::uint64_t searchMoveBits(Color c) {
    const SearchRow& row = searchRows[board.ply];
    return legalMoveBits(row.discs[c], row.discs[opponent(c)]);
}

void generateSearchMoves(std::uint64_t legal) {
    const int ply = board.ply;
    const Square* order = board.moveOrder[ply];
    Square* list = board.moveList[ply];
    int n = 0;
    std::uint64_t untried = legal;
    for (int i = 0; i < MOVE_ORDER_LENGTH && untried != 0; ++i) {
        const std::uint64_t bit = SQUARE_BITS[order[i]];
        if (!(untried & bit)) continue;
        untried ^= bit;
        list[n++] = order[i];
    }
    list[n] = NO_MOVE;
    board.moveListLength[ply] = n;
    board.moveCursor[ply] = MOVE_ORDER_LENGTH;
}

namespace {

// The row after c plays the legal move s from `from`; returns the number of discs flipped.
inline int rowAfterMove(Color c, Square s, const SearchRow& from, std::uint64_t* discs,
                        std::uint16_t* index) {
    const Color o = opponent(c);
    const std::uint64_t own = from.discs[c], opp = from.discs[o];
    const int n = bitboardFlip(s, Bitboard::fromBits(own), Bitboard::fromBits(opp));
    discs[c] = flippedOwn.bits();
    std::uint64_t flips = discs[c] & opp;
    discs[o] = opp & ~flips;
    copyIndices(from.index, index);
    const int placed = placedDigitChange(c);
    changeDigits(index, std::countr_zero(SQUARE_BITS[s]), placed);
    for (; flips != 0; flips &= flips - 1) changeDigits(index, std::countr_zero(flips), 2 * placed);
    return n;
}

}  // namespace

int leafAfterMove(Color c, Square s) {
    const int ply = board.ply;
    std::uint64_t discs[3];
    alignas(16) std::uint16_t index[INDEX_SLOTS];
    const int n = rowAfterMove(c, s, searchRows[ply], discs, index);
    const Color o = opponent(c);
    int counts[3];
    counts[c] = board.discCount[c][ply] + n + 1;
    counts[o] = board.discCount[o][ply] - n;
    return leafOfIndices(o, ply + 1, index, counts[BLACK], counts[WHITE]);
}

void playOnRow(Color c, Square s) {
    const int ply = board.ply;
    SearchRow& to = searchRows[ply + 1];
    const int n = rowAfterMove(c, s, searchRows[ply], to.discs, to.index);
    const Color o = opponent(c);
    board.discCount[c][ply + 1] = board.discCount[c][ply] + n + 1;
    board.discCount[o][ply + 1] = board.discCount[o][ply] - n;
    board.ply = ply + 1;
}

void takeBackOnRow() { board.ply -= 1; }

int leafOfRow(Color c) {
    const int ply = board.ply;
    return leafOfIndices(c, ply, searchRows[ply].index, board.discCount[BLACK][ply],
                         board.discCount[WHITE][ply]);
}

int evaluationOfRow(Color c) {
    const int ply = board.ply;
    return evaluateIndices(c, ply, searchRows[ply].index, board.discCount[BLACK][ply],
                           board.discCount[WHITE][ply]);
}
