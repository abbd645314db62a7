// The state a search works on besides the board and the shared transposition table, so that
// each search owns its own: for now the endgame solver's.
#pragma once

#include "ai/SolverState.h"

struct SearchContext {
    SolverState solver{};
};
