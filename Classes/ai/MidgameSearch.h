// Fixed-depth mid-game search: principal-variation alpha-beta on its search context's mailbox
// board, with the transposition table, shallow pre-searches and adaptive per-ply move orders
// for ordering, a four-move best list per node and a multi-level probability cut at depth.
//
// Scores are from the viewpoint of the side to move: 128 per disc, finished games
// GAME_OVER_SCORE plus the margin. Ply offsets count from the search root; the horizon is
// the ply offset at which leaves are evaluated. Every search leaves the board as it found it.
#pragma once

#include <cstdint>

#include "engine/Types.h"

struct SearchContext;

constexpr int MAX_CUT_DEPTH = 22;  // remaining depths with forward-cut checks
constexpr int CUT_CHECKS = 2;

// The root driver's call for one iteration; fills the search report and the root variation.
Square searchMidgameAtDepth(SearchContext& context, Color c, int depth, bool keepHistory);

// How a search runs: whether it reads and writes the transposition table, whether it cuts
// forward by probability, and whether the side to move may pass (not right after a pass, as
// two passes end the game).
struct SearchOptions {
    bool useTable = true;
    bool selective = false;
    bool passAllowed = true;

    // The options of a move's reply: a pass is allowed again.
    constexpr SearchOptions afterMove() const { return {useTable, selective, true}; }
    // The options of the other side after a pass.
    constexpr SearchOptions afterPass() const { return {useTable, selective, false}; }
};

int searchMidgameRoot(SearchContext& context, int plyOffset, int horizon, Color c, int alpha,
                      int beta, SearchOptions options);
int searchMidgameNode(SearchContext& context, int plyOffset, int horizon, Color c, int alpha,
                      int beta, SearchOptions options);
// Nodes this close to the horizon skip hash updates: they read only the search rows, the disc
// counts of their plies, the hash words and the move orders, never the cells or the flips.
constexpr int SHALLOW_PLIES = 2;

// As searchMidgameNode, for a caller that has made the search row of board.ply already
// (context.rows, from the board's position): a solver that keys many moves of one node
// loads the node's row once and derives each move's from it. A search of at most
// SHALLOW_PLIES also takes a move played on the rows alone (playOnRow) with the hash words set.
int searchMidgameNodeOnRow(SearchContext& context, int plyOffset, int horizon, Color c,
                           int alpha, int beta, SearchOptions options);

// Forgets the score history (a new game).
void clearScoreHistory(SearchContext& context);

// For tests: the forward-cut checks of remaining depth r.
struct CutCheck {
    int depth;             // shallow depth D, 0 for no check
    int shift[PLY_ROWS];   // E by ply
    int margin[PLY_ROWS];  // F by ply
};
const CutCheck* cutChecks(int remainingDepth);
