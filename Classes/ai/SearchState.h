// State shared by the mid-game search, the endgame solver and the root driver of one search
// context: node count, the principal variation, per-ply move scores, root noise and the
// search report.
#pragma once

#include <cstdint>

#include "ai/SearchReport.h"
#include "engine/Types.h"

constexpr int VARIATION_ROWS = 64;
constexpr int BEST_MOVES = 4;  // the best-move list kept per node and stored in the table

struct SearchState {
    std::uint64_t nodes;
    // Triangular table: row p holds the variation from ply offset p.
    Square variation[VARIATION_ROWS][VARIATION_ROWS];
    int variationLength[VARIATION_ROWS];
    int moveScore[PLY_ROWS][MAILBOX_SIZE];  // latest score of each move at each ply
    int rootNoise[MAILBOX_SIZE];
    SearchReport report;      // the report of the search in progress
    SearchReport lastReport;  // the last one published
    int lastScore;            // raw score of the last mid-game iteration
    int currentDepth;         // iteration depth, or empties of the endgame being solved
    bool negateReports;       // on while ranking: published reports are for the opponent
};

inline void countNode(SearchState& state) {
    ++state.nodes;
}

// Variation of ply offset p: `move` followed by the variation of p + 1.
void setVariation(SearchState& state, int p, Square move);
void endVariation(SearchState& state, int p);

// Stores the report as the last one, negated while ranking.
void publishReport(SearchState& state, const SearchReport& report);
