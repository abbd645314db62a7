// The state a search works on besides the board and the shared transposition table, so that
// each search owns its own: the endgame solver's, and what a game's mid-game searches keep
// from one move to the next (the score history, which plies' move orders are set up).
#pragma once

#include "ai/ScoreHistory.h"
#include "ai/SolverState.h"
#include "engine/Types.h"

struct SearchContext {
    SolverState solver{};
    ScoreHistory history{};
    bool moveOrderReady[PLY_ROWS]{};  // the ply's move order was taken from a lower ply
};
