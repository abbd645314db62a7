// What one endgame solve works on besides the board: the list of empty squares in solving
// order with the parity of each quadrant, the root's move, the board's hash keys by bit index
// (copied at each solve, as a game may draw new ones), and the switches tests turn off.
#pragma once

#include <cstdint>

#include "ai/EndgameSolver.h"
#include "engine/Types.h"

// Rows of the hash keys by Color; EMPTY's unused.
constexpr int KEY_COLOR_ROWS = WHITE + 1;

// The board's hash keys by bit index, so that a move's flipped set updates the hash words.
// Each holds both words of its key, A in the low half and B in the high: one exclusive or per
// flipped disc moves both, and the flip keys line up for vector loads.
constexpr int HASH_KEY_ALIGNMENT = 64;

struct BitHashKeys {
    alignas(HASH_KEY_ALIGNMENT) std::uint64_t flip[BOARD_SQUARES];
    std::uint64_t place[KEY_COLOR_ROWS][BOARD_SQUARES];
};

constexpr int HASH_WORD_BITS = 32;

constexpr std::uint64_t bothHashWords(std::uint32_t a, std::uint32_t b) {
    return a | (std::uint64_t{b} << HASH_WORD_BITS);
}

constexpr int QUADRANTS = 4;
constexpr int PARITY_SETS = 1 << QUADRANTS;

// A set of places of EmptyPlaces (bit k: its k-th square), with the quadrants' parity above
// them: a move's child differs by one exclusive or, and the parity goes along in a register
// instead of the solver state.
using Places = std::uint32_t;
constexpr int PARITY_SHIFT = 16;
constexpr Places PLACE_BITS = (Places{1} << PARITY_SHIFT) - 1;
static_assert(SOLVER_SMALL_EMPTIES <= PARITY_SHIFT);

// The empty squares in the solve's order, as the small solvers take them where they are
// entered: a loop over a set of places keeps that order without a list to walk.
struct EmptyPlaces {
    Square square[SOLVER_SMALL_EMPTIES];
    std::uint8_t bit[SOLVER_SMALL_EMPTIES];
    std::uint8_t quadrant[SOLVER_SMALL_EMPTIES];  // the square's quadrant bit
    Places move[SOLVER_SMALL_EMPTIES];            // its place and, above, its quadrant bit
    std::uint16_t inQuadrants[PARITY_SETS];       // the places in the quadrants of each parity
    Places all;                                   // every place, with the position's parity
};

struct SmallSolverPath;

// For tests: the stability cut and the table can be switched off, and the small solvers'
// processor path chosen (none: the one chosen for this processor); none changes a score.
struct SolverOptions {
    bool stabilityCuts = true;
    bool table = true;
    const SmallSolverPath* smallSolvers = nullptr;
};

struct SolverState {
    EmptyPlaces places;
    int rootEmpties;
    Square rootMove;
    BitHashKeys keys;
    SolverOptions options;
};
