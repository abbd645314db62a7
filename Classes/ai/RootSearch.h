// The computer player's two entry points. computeMove finds one best move within a level's
// limits: book first, then iterative deepening of the mid-game search, then the endgame
// solver near the end. rankMoves scores every legal move with its own sub-search, deepening
// all of them step by step, and leaves the candidates sorted best first, so that a level
// can play the move of a given rank.
#pragma once

#include "ai/SearchReport.h"
#include "engine/Types.h"

struct SearchContext;

constexpr int MAX_CANDIDATES = 64;
constexpr int DEFAULT_NOISE_AMPLITUDE = 128;  // half a disc either way

// What a move search does beyond searching. keepHistory: it is a move of the game, so the
// node count starts anew, its scores join the score history and a reached endgame is noted;
// useBook: the opening book may answer.
struct MoveOptions {
    bool keepHistory = false;
    bool useBook = false;
};
// A search inside another one (ranking, the moves' sub-searches): neither.
constexpr MoveOptions SUB_SEARCH{.keepHistory = false, .useBook = false};

// midgameDepth M (plies), exactEmpties X and wldEmpties W from the level table.
Square computeMove(Color c, MoveOptions options, int midgameDepth, int exactEmpties, int wldEmpties,
                   SearchReport* report);
Square rankMoves(Color c, int midgameDepth, int exactEmpties, int wldEmpties);
int candidateCount();
Candidate getCandidate(int index);

void setNoiseAmplitude(int amplitude);
void setNoise(bool on);
void setBookAllowed(bool on);
void resetSearchState();
// The context of the game's searches, which computeMove and rankMoves use.
SearchContext& gameSearchContext();
void clearEndgameFlags();
