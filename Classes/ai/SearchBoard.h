// The mid-game search's second view of its board: for each ply, both sides' discs as
// 64-bit sets (bit 8*y + x) and black's index of every pattern use, in rows of its search
// context (SearchRow rows[PLY_ROWS], passed to each call). A search entry point loads
// the row of the current ply from the cells once; each move the search makes derives the next
// ply's row from the squares it flipped, so legality is a bit test and a leaf's evaluation is
// 46 table reads. Taking a move back needs nothing: the row below is still there.
#pragma once

#include <array>
#include <cstdint>

#include "ai/PatternTables.h"
#include "engine/Board.h"
#include "engine/Types.h"

// Rows hold their indices in whole 16-byte blocks.
constexpr int INDEX_SLOTS = 48;
constexpr int INDICES_PER_BLOCK = 16 / sizeof(std::uint16_t);
static_assert(INDEX_SLOTS >= PATTERN_USE_COUNT && INDEX_SLOTS % INDICES_PER_BLOCK == 0);

// A flip turns a digit from one side's to the other's.
constexpr int FLIP_DIGIT_CHANGE = OTHER_DIGIT - OWN_DIGIT;

struct SearchRow {
    std::uint64_t discs[3];  // by Color; entry EMPTY unused
    alignas(16) std::uint16_t index[INDEX_SLOTS];
};

// For each square (by bit) its power-of-3 weight in every use's index, 0 in the uses without
// it: a square's change of digit changes a whole row of indices by a multiple of its weights,
// one short fixed loop the compiler does in vector registers.
struct DigitWeights {
    alignas(16) std::uint16_t weight[BOARD_SQUARES][INDEX_SLOTS];
    alignas(16) std::uint16_t doubled[BOARD_SQUARES][INDEX_SLOTS];  // a flip's change
};

constexpr DigitWeights DIGIT_WEIGHTS = [] {
    DigitWeights table{};
    for (int u = 0; u < PATTERN_USE_COUNT; ++u) {
        const PatternUse& p = PATTERN_USES[u];
        for (int k = 0; k < p.length; ++k) {
            const Square s = p.squares[k];
            const int bit = squareColumn(s) + 8 * squareRow(s);
            table.weight[bit][u] = static_cast<std::uint16_t>(power3(k));
            table.doubled[bit][u] = static_cast<std::uint16_t>(FLIP_DIGIT_CHANGE * power3(k));
        }
    }
    return table;
}();

// 3^n - 1 for each use: minus black's index, white's.
constexpr std::array<std::uint16_t, INDEX_SLOTS> INDEX_COMPLEMENT = [] {
    std::array<std::uint16_t, INDEX_SLOTS> top{};
    for (int u = 0; u < PATTERN_USE_COUNT; ++u) {
        top[u] = static_cast<std::uint16_t>(power3(PATTERN_USES[u].length) - 1);
    }
    return top;
}();

// The bit of each playable square, 0 for the frame.
constexpr std::array<std::uint64_t, MAILBOX_SIZE> SQUARE_BITS = [] {
    std::array<std::uint64_t, MAILBOX_SIZE> bits{};
    for (Square s = 0; s < MAILBOX_SIZE; ++s) {
        if (isPlayable(s)) bits[s] = std::uint64_t{1} << (squareColumn(s) + 8 * squareRow(s));
    }
    return bits;
}();

// Black's indices of the 46 uses read straight from the cells: the plain computation that the
// rows must always equal.
void computePatternIndices(const Color* cells, std::uint16_t* index);

// The row of board.ply from board.cells.
void loadSearchRow(const BoardState& board, SearchRow* rows);
// The row of `ply` from both sides' disc sets, for a caller that has them.
void loadSearchRowOfDiscs(SearchRow* rows, int ply, std::uint64_t black, std::uint64_t white);

// After board.makeMove(c, s, ...) (board.ply already advanced): the new ply's row from the one
// below and the flips on top of the flip stack.
void advanceSearchRow(const BoardState& board, SearchRow* rows, Color c, Square s);

// Row ply + 1 from row ply after c's legal move s, which flips the disc set `flips`: for a
// caller that keeps the board itself and knows the flips already.
void advanceSearchRowByFlips(SearchRow* rows, int ply, Color c, Square s, std::uint64_t flips);

// c's legal moves in the current row.
std::uint64_t searchMoveBits(const BoardState& board, const SearchRow* rows, Color c);

// What isStoredMoveLegal(s, c) answers, from c's legal moves.
inline bool isLegalIn(std::uint64_t legal, Square s) {
    return isPlayable(s) && (legal & SQUARE_BITS[s]) != 0;
}

// The list board.generateMoves(c) makes, from the set of c's legal moves.
void generateSearchMoves(BoardState& board, std::uint64_t legal);

// c plays the legal move s on the search rows alone: the next ply's row and disc counts, and
// board.ply advanced; the cells, the flip stack and the hash stay as they were. Only for
// nodes below that read nothing else (the last two plies before the horizon); takeBackOnRow
// returns to the ply.
void playOnRow(BoardState& board, SearchRow* rows, Color c, Square s);
// The same for a caller that knows the disc set `flips` the move flips.
void playOnRow(BoardState& board, SearchRow* rows, Color c, Square s, std::uint64_t flips);
void takeBackOnRow(BoardState& board);

// The value evaluateLeaf(opponent(c)) would give after c plays the legal move s, without
// touching the board.
int leafAfterMove(const BoardState& board, const SearchRow* rows, Color c, Square s);

// leafAfterMove for a caller that knows the disc set `flips` the move flips.
int leafAfterFlips(const BoardState& board, const SearchRow* rows, Color c, Square s,
                   std::uint64_t flips);

// evaluateLeaf(c) of the current position, read from the current row.
int leafOfRow(const BoardState& board, const SearchRow* rows, Color c);
// evaluatePosition(c) of the current position, read from the current row.
int evaluationOfRow(const BoardState& board, const SearchRow* rows, Color c);
