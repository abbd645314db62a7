// The endgame solver: the exact final margin, or only win/draw/loss (window -1..1), of the
// position on its search context's board. Layered by empties: a general search with the table and
// statistical cuts above 12 empties, ordered solvers with the table from 12 down to 8,
// quadrant-parity solvers from 7 down to 5, fixed-order solvers for 4, 3 and 2 empties and
// one straight-line count for the last square. Large problems are first solved selectively
// at decreasing risk before the proven solve.
//
// Scores are disc margins from the mover's viewpoint, -64..64; a finished position with
// empty squares gives them to the side ahead. Sets are 64-bit, a1 = bit 0 (see Bitboard.h).
#pragma once

#include <cstdint>

#include "engine/Types.h"

constexpr int SOLVER_SMALL_EMPTIES = 12;  // at or below: ordered, parity and fixed solvers
constexpr int SELECTIVITY_STEPS = 10;     // selectivity 0 proven .. 9 most selective
constexpr int SOLVE_INFINITE = 12345678;

struct SearchContext;

// The driver: fills the search report and variation, returns the best move.
Square solveEndgame(SearchContext& context, Color c, bool wldOnly);

// One solve of the context's board for c with a window and a selectivity (0 proven); the
// solver's options are the context's.
int solveFromPosition(SearchContext& context, Color c, int alpha, int beta, int selectivity);
