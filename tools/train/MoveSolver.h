// Exact values of a position and of each of its moves, by the engine's own solver (started
// beforehand with startEngine).
#pragma once

#include "SolvedFile.h"

namespace train {

class MoveSolver {
  public:
    // The exact final margin for the side to move at any position: a side without a move
    // passes, a finished game scores its margin (empty squares to the side ahead).
    static int exactValue(GamePosition p);
    // `p` (whose side to move must have a move) with every legal move's exact value, in
    // square order, and the best of them as its own.
    static SolvedPosition solve(const GamePosition& p);
};

}  // namespace train
