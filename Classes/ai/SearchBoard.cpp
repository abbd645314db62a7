#include "ai/SearchBoard.h"

#include <bit>
#include <utility>

#include "ai/Evaluation.h"
#include "engine/BitMoves.h"
#include "engine/Bitboard.h"

namespace {

// The row loops are short and run for every leaf: unrolled, they lose their loop counting.
// Only a hint, for the compilers that take it; the count is INDEX_SLOTS.
static_assert(INDEX_SLOTS == 48);
#if defined(__GNUC__)
#define UNROLL_WHOLE_ROW _Pragma("GCC unroll 48")
#else
#define UNROLL_WHOLE_ROW
#endif

inline void copyIndices(const std::uint16_t* from, std::uint16_t* to) {
    for (int u = 0; u < INDEX_SLOTS; ++u) to[u] = from[u];
}

// index +/- weights over the whole row: one fixed loop the compiler does in vector registers.
// Modulo 2^16, and the results are again indices.
template <Color C>
inline void changeDigits(std::uint16_t* index, const std::uint16_t* weight) {
    UNROLL_WHOLE_ROW
    for (int u = 0; u < INDEX_SLOTS; ++u) {
        index[u] = static_cast<std::uint16_t>(C == WHITE ? index[u] + weight[u] : index[u] - weight[u]);
    }
}

// A move of C: the placed square's digit moves by one from empty (down to black's 0, up to
// white's 2), each flipped square's by two.
template <Color C>
inline void changeForMove(std::uint16_t* index, int placedBit, std::uint64_t flips) {
    changeDigits<C>(index, DIGIT_WEIGHTS.weight[placedBit]);
    for (; flips != 0; flips &= flips - 1) changeDigits<C>(index, DIGIT_WEIGHTS.doubled[std::countr_zero(flips)]);
}

// One use's index from the cells, its squares known when compiled: no loop over the uses'
// lengths, whose branches the row loads would otherwise mispredict.
template <int U, int... K>
inline std::uint16_t useIndexFromCells(const Color* cells, std::integer_sequence<int, K...>) {
    constexpr const PatternUse& use = PATTERN_USES[U];
    int value = 0;
    ((value = value * DIGIT_BASE + cells[use.squares[use.length - 1 - K]]), ...);
    return static_cast<std::uint16_t>(value);
}

template <int... U>
inline void indicesFromCells(const Color* cells, std::uint16_t* index,
                             std::integer_sequence<int, U...>) {
    ((index[U] = useIndexFromCells<U>(cells,
                                      std::make_integer_sequence<int, PATTERN_USES[U].length>{})),
     ...);
    for (int u = PATTERN_USE_COUNT; u < INDEX_SLOTS; ++u) index[u] = 0;
}

// The row after c's move at s with these flips. Inline in both callers: the mid-game
// search's move loses about 3% at depth 10 on a call.
inline void advanceRow(const SearchRow& from, SearchRow& to, Color c, Square s,
                       std::uint64_t flips) {
    // Worked out in a local row: the compiler then knows it overlaps no weight table.
    alignas(16) std::uint16_t index[INDEX_SLOTS];
    copyIndices(from.index, index);
    if (c == BLACK) {
        changeForMove<BLACK>(index, std::countr_zero(SQUARE_BITS[s]), flips);
    } else {
        changeForMove<WHITE>(index, std::countr_zero(SQUARE_BITS[s]), flips);
    }
    copyIndices(index, to.index);
    to.discs[c] = from.discs[c] | flips | SQUARE_BITS[s];
    to.discs[opponent(c)] = from.discs[opponent(c)] & ~flips;
}

}  // namespace

void computePatternIndices(const Color* cells, std::uint16_t* index) {
    for (int u = 0; u < PATTERN_USE_COUNT; ++u) {
        const PatternUse& use = PATTERN_USES[u];
        int value = 0;
        for (int k = use.length - 1; k >= 0; --k) value = value * DIGIT_BASE + cells[use.squares[k]];
        index[u] = static_cast<std::uint16_t>(value);
    }
    for (int u = PATTERN_USE_COUNT; u < INDEX_SLOTS; ++u) index[u] = 0;
}

void loadSearchRowOfDiscs(SearchRow* rows, int ply, std::uint64_t black, std::uint64_t white) {
    if (static_cast<unsigned>(ply) >= static_cast<unsigned>(PLY_ROWS)) return;
    SearchRow& row = rows[ply];
    row.discs[BLACK] = black;
    row.discs[EMPTY] = 0;
    row.discs[WHITE] = white;
    // Black's digit is 0: from the all-black row, each empty square adds its weight once and
    // each white disc twice, whole rows at a time instead of one cell per digit.
    static_assert(BLACK == OWN_DIGIT && WHITE == OTHER_DIGIT);
    alignas(16) std::uint16_t index[INDEX_SLOTS] = {};
    for (std::uint64_t e = ~(black | white); e != 0; e &= e - 1) {
        changeDigits<WHITE>(index, DIGIT_WEIGHTS.weight[std::countr_zero(e)]);
    }
    for (std::uint64_t w = white; w != 0; w &= w - 1) {
        changeDigits<WHITE>(index, DIGIT_WEIGHTS.doubled[std::countr_zero(w)]);
    }
    copyIndices(index, row.index);
}

void loadSearchRow(const BoardState& board, SearchRow* rows) {
    // Without a branch per square: which squares hold discs is what a search does not predict.
    std::uint64_t black = 0, white = 0;
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const Color cell = board.cells[bitSquare(i)];
        black |= std::uint64_t{cell == BLACK} << i;
        white |= std::uint64_t{cell == WHITE} << i;
    }
    loadSearchRowOfDiscs(rows, board.ply, black, white);
}

void advanceSearchRow(const BoardState& board, SearchRow* rows, Color c, Square s) {
    const int n = board.flipCount[board.ply - 1];
    const std::uint8_t* flipped = board.flipStack + board.flipStackTop - n;
    std::uint64_t flips = 0;
    for (int i = 0; i < n; ++i) flips |= SQUARE_BITS[flipped[i]];
    advanceRow(rows[board.ply - 1], rows[board.ply], c, s, flips);
}

std::uint64_t searchMoveBits(const BoardState& board, const SearchRow* rows, Color c) {
    const SearchRow& row = rows[board.ply];
    return bitmoves::moveSet(row.discs[c], row.discs[opponent(c)]);
}

void generateSearchMoves(BoardState& board, std::uint64_t legal) {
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

// The row after C plays the legal move s from `from`; returns the number of discs flipped.
template <Color C>
inline int rowAfterMove(Square s, const SearchRow& from, std::uint64_t* discs,
                        std::uint16_t* index) {
    constexpr Color O = opponent(C);
    const std::uint64_t own = from.discs[C], opp = from.discs[O];
    const std::uint64_t flips = bitboardFlips(s, own, opp);
    const int n = countBits(flips);
    discs[C] = own | flips | SQUARE_BITS[s];
    discs[O] = opp & ~flips;
    // Worked out in a local row: the compiler then knows it overlaps no weight table.
    alignas(16) std::uint16_t next[INDEX_SLOTS];
    copyIndices(from.index, next);
    changeForMove<C>(next, std::countr_zero(SQUARE_BITS[s]), flips);
    copyIndices(next, index);
    return n;
}

// The leaf is evaluated for the opponent O in its own view: after black's move white's
// indices (the complement of black's, where black's move raises every digit it changes),
// after white's move black's. Either way the move adds its change, and the tables are read
// without reversing an index.
template <Color C>
inline int leafAfterFlipsOf(const BoardState& board, const SearchRow* rows, Square s,
                            std::uint64_t flips) {
    constexpr Color O = opponent(C);
    const int ply = board.ply;
    const SearchRow& from = rows[ply];
    const int n = countBits(flips);
    alignas(16) std::uint16_t index[INDEX_SLOTS];
    if constexpr (C == WHITE) {
        copyIndices(from.index, index);
    } else {
        UNROLL_WHOLE_ROW
        for (int u = 0; u < INDEX_SLOTS; ++u) {
            index[u] = static_cast<std::uint16_t>(INDEX_COMPLEMENT[u] - from.index[u]);
        }
    }
    changeForMove<WHITE>(index, std::countr_zero(SQUARE_BITS[s]), flips);
    return leafOfOwnIndices(ply + 1, index, board.discCount[O][ply] - n,
                            board.discCount[C][ply] + n + 1);
}

template <Color C>
inline int leafAfter(const BoardState& board, const SearchRow* rows, Square s) {
    const SearchRow& from = rows[board.ply];
    return leafAfterFlipsOf<C>(board, rows, s,
                               bitboardFlips(s, from.discs[C], from.discs[opponent(C)]));
}

template <Color C>
inline void playOnRowOf(BoardState& board, SearchRow* rows, Square s) {
    constexpr Color O = opponent(C);
    const int ply = board.ply;
    SearchRow& to = rows[ply + 1];
    const int n = rowAfterMove<C>(s, rows[ply], to.discs, to.index);
    board.discCount[C][ply + 1] = board.discCount[C][ply] + n + 1;
    board.discCount[O][ply + 1] = board.discCount[O][ply] - n;
    board.ply = ply + 1;
}

}  // namespace

int leafAfterMove(const BoardState& board, const SearchRow* rows, Color c, Square s) {
    return c == BLACK ? leafAfter<BLACK>(board, rows, s) : leafAfter<WHITE>(board, rows, s);
}

int leafAfterFlips(const BoardState& board, const SearchRow* rows, Color c, Square s,
                   std::uint64_t flips) {
    return c == BLACK ? leafAfterFlipsOf<BLACK>(board, rows, s, flips)
                      : leafAfterFlipsOf<WHITE>(board, rows, s, flips);
}

void advanceSearchRowByFlips(SearchRow* rows, int ply, Color c, Square s, std::uint64_t flips) {
    advanceRow(rows[ply], rows[ply + 1], c, s, flips);
}

void playOnRow(BoardState& board, SearchRow* rows, Color c, Square s) {
    if (c == BLACK) {
        playOnRowOf<BLACK>(board, rows, s);
    } else {
        playOnRowOf<WHITE>(board, rows, s);
    }
}

void playOnRow(BoardState& board, SearchRow* rows, Color c, Square s, std::uint64_t flips) {
    const int ply = board.ply;
    advanceSearchRowByFlips(rows, ply, c, s, flips);
    const int n = countBits(flips);
    board.discCount[c][ply + 1] = board.discCount[c][ply] + n + 1;
    board.discCount[opponent(c)][ply + 1] = board.discCount[opponent(c)][ply] - n;
    board.ply = ply + 1;
}

void takeBackOnRow(BoardState& board) { board.ply -= 1; }

int leafOfRow(const BoardState& board, const SearchRow* rows, Color c) {
    const int ply = board.ply;
    return leafOfIndices(c, ply, rows[ply].index, board.discCount[BLACK][ply],
                         board.discCount[WHITE][ply]);
}

int evaluationOfRow(const BoardState& board, const SearchRow* rows, Color c) {
    const int ply = board.ply;
    return evaluateIndices(c, ply, rows[ply].index, board.discCount[BLACK][ply],
                           board.discCount[WHITE][ply]);
}
