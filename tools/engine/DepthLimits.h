// The protocol's search depth in terms of our levels. A depth picks the strongest level that
// always plays its best move with one search profile and whose mid-game depth is at most the
// depth asked; its exact and win/draw/loss limits come with it. Depths beyond the deepest
// profile get level 100, the strongest we have.
#pragma once

#include <string>

constexpr int MIN_PROTOCOL_DEPTH = 1;
constexpr int MAX_PROTOCOL_DEPTH = 60;
constexpr int DEFAULT_PROTOCOL_DEPTH = 12;

struct SearchLimits {
    int level;
    int midgameDepth;
    int exactEmpties;
    int wldEmpties;
    double seconds = 0;  // above 0: a time budget, which replaces the limits above
};

// depth is clamped to MIN..MAX_PROTOCOL_DEPTH.
SearchLimits limitsForDepth(int depth);

// The same limits for ranking moves by their values: no win/draw/loss-only zone, so every
// score is in discs (a win/draw/loss result is not); solved exactly from the level's limit.
SearchLimits scoringLimits(const SearchLimits& limits);

// One line per run of depths that share a level, e.g. "depth 12-60: level 100 (...)".
std::string depthMappingText();
