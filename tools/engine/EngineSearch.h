// The engine's answers about a position: the move a level plays, and every legal move ranked
// with its score. Both put the position on the engine's board first, so they depend on
// nothing that came before.
#pragma once

#include <cstdint>
#include <vector>

#include "DepthLimits.h"
#include "engine/GamePosition.h"

class Engine;

struct MoveAnswer {
    Square move = NO_MOVE;  // NO_MOVE: nothing to play (a pass, or the game is over)
    bool hasScore = false;  // false for book moves and forced moves, which are not searched
    int score = 0;          // 128 per disc, for the side to move
    int depth = 0;          // plies searched, or the empties of a solve
    bool fromBook = false;
    bool exact = false;             // a proven result
    std::vector<Square> variation;  // from the position, NO_MOVE for a pass, all legal
};

struct SearchCost {
    std::uint64_t nodes = 0;
    double seconds = 0;
};

// Positions without a filled centre get an empty answer: the engine takes none of them.

struct SearchContext;

// The best move of the engine's board for `side` within `seconds`, deepening up to maxDepth
// plies and solving when it fits, without noise or book; the report is the context's last.
Square timedMove(SearchContext& context, Color side, double seconds, int maxDepth);

// The move the level of `limits` plays, searched as the game searches it; with a time budget
// in `limits`, the best move found within it instead.
MoveAnswer chooseMove(Engine& engine, const GamePosition& p, const SearchLimits& limits,
                      SearchCost* cost = nullptr);

// Every legal move with its score under `limits` (or within its time budget), best first.
std::vector<MoveAnswer> rankAllMoves(Engine& engine, const GamePosition& p,
                                     const SearchLimits& limits, SearchCost* cost = nullptr);

// A variation as played from p: squares that are not legal end it, forced passes are written.
std::vector<Square> legalVariation(const GamePosition& p, const int* squares, int count);

double scoreInDiscs(int score);
