// The state a search works on besides the board and the shared transposition table, so that
// each search owns its own: node count, variation, move scores and report, the endgame
// solver's state, and what a game's mid-game searches keep from one move to the next (the
// score history, which plies' move orders are set up). Some 50 KB: keep it off small stacks.
#pragma once

#include "ai/ScoreHistory.h"
#include "ai/SearchBoard.h"
#include "ai/SearchState.h"
#include "ai/SolverState.h"
#include "ai/TranspositionTable.h"
#include "engine/Types.h"

// Whether the context's mid-game searches read and write the shared table: a solve's
// pre-searches read it only.
struct TableUse {
    bool probing = true;
    bool storing = true;
};

struct SearchContext {
    SearchState state{};
    SearchRow rows[PLY_ROWS]{};  // the mid-game search's view of the board by ply
    SolverState solver{};
    ScoreHistory history{};
    bool moveOrderReady[PLY_ROWS]{};  // the ply's move order was taken from a lower ply
    TableUse midgameTable{};
    TranspositionTable* table = &sharedTable();  // shared with every other context
    TableSalt salt{};                            // folded into this context's table keys
};
