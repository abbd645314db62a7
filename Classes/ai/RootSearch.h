// The computer player's two entry points. computeMove finds one best move within a level's
// limits: book first, then iterative deepening of the mid-game search, then the endgame
// solver near the end. rankMoves scores every legal move with its own sub-search, deepening
// all of them step by step, and leaves the candidates sorted best first, so that a level
// can play the move of a given rank.
#pragma once

#include "ai/SearchReport.h"
#include "engine/Types.h"

class BoardState;
struct SearchContext;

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

// midgameDepth M (plies), exactEmpties X and wldEmpties W from the level table. Both search
// `position` on the context's own board (its move orders and history kept from the context's
// earlier searches); the position itself is not touched.
Square computeMove(SearchContext& context, const BoardState& position, Color c, MoveOptions options,
                   int midgameDepth, int exactEmpties, int wldEmpties, SearchReport* report);
Square rankMoves(SearchContext& context, const BoardState& position, Color c, int midgameDepth,
                 int exactEmpties, int wldEmpties);

// The same within a time budget instead of a level's limits: iterative deepening of the
// mid-game search from depth 1 (up to maxDepth plies) and the exact solve once the depth
// reached comes close enough to the empties, each stopped when the budget runs out. The answer
// is that of the last finished iteration, or of the solve when it finished; depth 1 always
// finishes, so even a budget too short for it answers a legal move. The context's deadline is
// armed for the search and disarmed after it.
constexpr int MAX_TIMED_DEPTH = 60;
Square computeTimedMove(SearchContext& context, const BoardState& position, Color c,
                        MoveOptions options, double seconds, int maxDepth, SearchReport* report);
// rankMoves within a time budget: every move ranked at depths 2, 3, ... and solved exactly
// once near enough to the end; the ranking left is that of the last finished iteration (the
// first, two plies deep, always finishes).
Square rankMovesTimed(SearchContext& context, const BoardState& position, Color c, double seconds);

int candidateCount(const SearchContext& context);
Candidate getCandidate(const SearchContext& context, int index);

void setNoiseAmplitude(SearchContext& context, int amplitude);
void setNoise(SearchContext& context, bool on);
void setBookAllowed(SearchContext& context, bool on);
// A new game: the table use, the score history, the move orders and the noise.
void resetSearchState(SearchContext& context);
void clearEndgameFlags(SearchContext& context);
