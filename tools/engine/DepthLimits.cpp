/*
 * Turns a requested depth into one of the engine's levels by scanning levelTable, and describes
 * that mapping as text. limitsForDepth() makes the choice, and depthMappingText() calls it for
 * each depth, so the printed mapping follows the one in use. Nothing is kept between calls.
 */
#include "DepthLimits.h"

#include <algorithm>

#include "engine/LevelTable.h"

namespace {

constexpr int ALL_PLIES = 100;  // a share of the whole 100-entry schedule

// One profile for every ply, and always the best move.
bool isFixedLevel(int level) {
    const LevelProfile& p = levelTable[level][0];
    return p.profileShare == ALL_PLIES && p.rankShare[0] == ALL_PLIES;
}

SearchLimits limitsOfLevel(int level) {
    const LevelProfile& p = levelTable[level][0];
    return {level, p.midgameDepth, p.exactEmpties, p.wldEmpties};
}

}  // namespace

SearchLimits limitsForDepth(int depth) {
    depth = std::clamp(depth, MIN_PROTOCOL_DEPTH, MAX_PROTOCOL_DEPTH);
    int chosen = MIN_LEVEL;
    for (int level = MIN_LEVEL; level <= MAX_LEVEL; ++level) {
        // The last match wins, so the highest-numbered fixed level that fits the depth is kept;
        // MIN_LEVEL stands when none fits.
        if (isFixedLevel(level) && levelTable[level][0].midgameDepth <= depth) chosen = level;
    }
    return limitsOfLevel(chosen);
}

SearchLimits scoringLimits(const SearchLimits& limits) {
    SearchLimits s = limits;
    s.wldEmpties = limits.exactEmpties;
    return s;
}

std::string depthMappingText() {
    std::string text;
    int from = MIN_PROTOCOL_DEPTH;
    for (int depth = MIN_PROTOCOL_DEPTH; depth <= MAX_PROTOCOL_DEPTH; ++depth) {
        const SearchLimits l = limitsForDepth(depth);
        // A run ends at the last depth or where the next depth maps to another level.
        if (depth < MAX_PROTOCOL_DEPTH && limitsForDepth(depth + 1).level == l.level) continue;
        text += "depth " + std::to_string(from);
        if (depth != from) text += "-" + std::to_string(depth);
        text += ": level " + std::to_string(l.level) + " (mid-game " +
                std::to_string(l.midgameDepth) + " plies, exact at " +
                std::to_string(l.exactEmpties) + " empties, win/draw/loss at " +
                std::to_string(l.wldEmpties) + ")\n";
        from = depth + 1;
    }
    return text;
}
