// A game annotated move by move: the engine's score of the move played and of its own best
// move in each position, and the difference as the mover's error, summed per side.
#pragma once

#include <iosfwd>
#include <vector>

#include "DepthLimits.h"
#include "GameRecord.h"

class Engine;

struct MoveAnalysis {
    int number = 0;  // 1-based entry of the record
    Color side = BLACK;
    Square played = NO_MOVE;  // NO_MOVE: a pass, not scored
    Square best = NO_MOVE;
    int playedScore = 0;  // 128 per disc, for the mover
    int bestScore = 0;
    int error = 0;  // bestScore - playedScore, never below 0
    int depth = 0;
    bool exact = false;
};

struct SideTotals {
    int moves = 0;
    int error = 0;
    int mistakes = 0;  // moves with an error
};

struct GameAnalysis {
    std::vector<MoveAnalysis> moves;
    SideTotals totals[3];  // indexed by colour
};

GameAnalysis analyzeGame(Engine& engine, const GameRecord& record, const SearchLimits& limits);

// key=value lines: one "move" line per entry, then one "total" line per side.
void printAnalysis(std::ostream& out, const GameAnalysis& analysis);
