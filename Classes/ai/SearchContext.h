// The state a search works on besides the shared transposition table, so that each search
// owns its own: the board it plays on (a copy of the position it is asked about, with its own
// move orders and flip stack), node count, variation, move scores and report, the endgame
// solver's state, what a game's mid-game searches keep from one move to the next (the score
// history, which plies' move orders are set up), and its time budget, if any. Some 100 KB:
// keep it off small stacks.
#pragma once

#include "ai/ScoreHistory.h"
#include "ai/SearchBoard.h"
#include "ai/SearchDeadline.h"
#include "ai/SearchReport.h"
#include "ai/SearchState.h"
#include "ai/SolverState.h"
#include "ai/TranspositionTable.h"
#include "engine/RandomSource.h"
#include "engine/Types.h"

class OpeningBook;
struct SplitPoint;

// Whether the context's mid-game searches read and write the shared table: a solve's
// pre-searches read it only.
struct TableUse {
    bool probing = true;
    bool storing = true;
};

// What the root driver keeps between moves: its switches, which sides have reached the
// solver in this game, and the last ranking's candidates with their table salts.
struct RootState {
    const OpeningBook* book = nullptr;  // shared, read only; none: the book never answers
    bool bookAllowed = true;
    bool noiseOn = true;
    int noiseAmplitude = 0;
    bool endgameReached[3] = {};
    Candidate candidates[MAX_CANDIDATES]{};
    int candidateCount = 0;
    std::uint32_t salt[MAX_CANDIDATES][2]{};
};

struct SearchContext {
    BoardState board;  // the position searched, with the search's own move orders and stacks
    SearchState state{};
    SearchRow rows[PLY_ROWS]{};  // the mid-game search's view of the board by ply
    SolverState solver{};
    ScoreHistory history{};
    bool moveOrderReady[PLY_ROWS]{};  // the ply's move order was taken from a lower ply
    TableUse midgameTable{};
    TranspositionTable* table = &sharedTable();  // shared with every other context
    TableSalt salt{};                            // folded into this context's table keys
    RootState root{};
    RandomSource random{};      // the root noise, the ranking salts and the book's choices
    SearchDeadline deadline{};  // none unless the search was given a time budget
    // The split of a parallel search this context works for (SearchPool), none at the top:
    // its stop, or an outer one's, unwinds the search like an expired deadline.
    const SplitPoint* split = nullptr;
};
