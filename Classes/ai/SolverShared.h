// What the general endgame solver and the small solvers below it (SmallSolvers) share: the
// squares' bit indices, quadrants and neighbours, the list of empty squares, the table's
// endgame entries, the stability cut and the hash words moved along with a move.
//
// Everything here is inline and compiled for the portable processor: the small solvers,
// built once per processor type, include it before they switch their own target on, so that
// every copy of these functions the linker may pick runs anywhere.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "ai/EndgameSolver.h"
#include "ai/Scores.h"
#include "ai/SearchContext.h"
#include "ai/Stability.h"
#include "ai/TranspositionTable.h"
#include "engine/BitMoves.h"
#include "engine/Bitboard.h"

namespace solver {

constexpr int BOARD_DISCS = 64;
constexpr int MOVE_WEIGHT = 128;
constexpr std::uint64_t CORNER_BITS = 0x8100000000000081ull;

// Minimum alpha at which the stability test is worth its cost, by empties. Set by hand with the
// first solver; no measurement of them is kept, so a change is judged by search_bench.
constexpr int NEVER = SOLVE_INFINITE;
constexpr int stabilityThreshold(int empties) {
    if (empties <= 4) return NEVER;
    if (empties == 5) return 46;
    if (empties == 6) return 38;
    if (empties == 7) return 30;
    if (empties <= 11) return 24;
    if (empties == 12) return 0;
    return 24;
}

// Bit index and quadrant bit by square code (0 for the frame, which is never looked up).
struct SquareBits {
    std::array<int, MAILBOX_SIZE> index;
    std::array<unsigned, MAILBOX_SIZE> quadrant;
};

inline constexpr SquareBits SQUARE_BITS = [] {
    SquareBits t{};
    for (Square s = 0; s < MAILBOX_SIZE; ++s) {
        if (!isPlayable(s)) continue;
        t.index[s] = bitIndex(s);
        t.quadrant[s] = 1u << ((squareColumn(s) >= 4 ? 1 : 0) + (squareRow(s) >= 4 ? 2 : 0));
    }
    return t;
}();
inline constexpr const std::array<int, MAILBOX_SIZE>& SQUARE_BIT = SQUARE_BITS.index;

constexpr unsigned quadrantOf(Square s) {
    return SQUARE_BITS.quadrant[s];
}

constexpr std::uint64_t bitOf(Square s) {
    return std::uint64_t{1} << SQUARE_BIT[s];
}

// The squares next to each square (none for the frame).
inline constexpr std::array<std::uint64_t, MAILBOX_SIZE> NEIGHBOURS = [] {
    std::array<std::uint64_t, MAILBOX_SIZE> masks{};
    for (Square s = 0; s < MAILBOX_SIZE; ++s) {
        if (!isPlayable(s)) continue;
        for (int d : DIRECTION_OFFSETS) {
            if (isPlayable(s + d)) masks[s] |= bitOf(s + d);
        }
    }
    return masks;
}();

// The mover's set after a move at s with these flips.
inline std::uint64_t movedSet(Square s, std::uint64_t mover, std::uint64_t flips) {
    return mover | flips | bitOf(s);
}

inline ProbeResult endgameProbe(SearchContext& context) {
    if (!context.solver.options.table)
        return {false, UPPER_BOUND, 0, 0, SCORE_INFINITE, {MISS_MOVE, 0, 0, 0}, 0};
    return context.table->probe(context.board, ENDGAME_SEARCH, context.salt);
}

inline void endgameStore(SearchContext& context, int score, Square move, int flags, int depth,
                         int selectivity) {
    if (context.solver.options.table)
        context.table->store(context.board, ENDGAME_SEARCH, score, move, flags, depth, selectivity,
                             context.salt);
}

inline void noteRootMove(SearchContext& context, int empties, Square move) {
    if (empties == context.solver.rootEmpties) context.solver.rootMove = move;
}

// Stability: when even every unstable disc of the opponent turning ours cannot lift the
// score above alpha, the node fails low; otherwise the bound may still tighten beta.
inline bool stabilityCut(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                         int& beta, int empties) {
    if (!context.solver.options.stabilityCuts || alpha < stabilityThreshold(empties)) return false;
    if (alpha >= BOARD_DISCS - 2 * edgeStability(opp, mover)) return true;
    const int bound = BOARD_DISCS - 2 * stableDiscs(opp, mover);
    if (alpha >= bound) return true;
    if (bound < beta) beta = bound + 1;
    return false;
}

// A stored move is trusted only when it is a playable empty square that flips.
inline bool storedMoveLegal(Square s, std::uint64_t mover, std::uint64_t opp) {
    return isPlayable(s) && !((mover | opp) & bitOf(s)) &&
           bitmoves::flipSet(SQUARE_BIT[s], mover, opp) != 0;
}

// A stored endgame result usable at this node, or false.
inline bool usableEndgameEntry(const ProbeResult& r, int empties, int maxSelectivity,
                               std::uint64_t mover, std::uint64_t opp, int alpha, int beta) {
    return settlesNode(r, ENDGAME_SEARCH, r.depth == empties, maxSelectivity, alpha, beta) &&
           storedMoveLegal(r.moves[0], mover, opp);
}

// The hash words after a move of c at s with these flips, as the board's make would leave them.
struct HashWords {
    std::uint32_t a, b;
};

inline HashWords hashAfter(const SearchContext& context, HashWords h, Color c, Square s,
                           std::uint64_t flips) {
    std::uint64_t both = bothHashWords(h.a, h.b) ^ context.solver.keys.place[c][SQUARE_BIT[s]];
    for (; flips; flips &= flips - 1) both ^= context.solver.keys.flip[std::countr_zero(flips)];
    return {static_cast<std::uint32_t>(both), static_cast<std::uint32_t>(both >> HASH_WORD_BITS)};
}

inline HashWords boardHash(const BoardState& board) {
    return {board.hashA, board.hashB};
}

inline void setBoardHash(BoardState& board, HashWords h) {
    board.hashA = h.a;
    board.hashB = h.b;
}

}  // namespace solver
