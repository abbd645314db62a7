/*
 * Picks positions in label order, at most one a game, until count is reached; fewer come back when
 * the labels run out.
 */
#include "SolveSelection.h"

#include <set>

namespace train {

std::vector<GamePosition> SolveSelection::pick(const std::vector<LabelRecord>& labels, int empties,
                                               int count) {
    std::vector<GamePosition> out;
    std::set<std::uint32_t> games;
    for (const LabelRecord& r : labels) {
        if (static_cast<int>(out.size()) >= count) break;
        if (r.validation == 0 || games.count(r.game)) continue;
        const GamePosition p = positionOf(r);
        if (p.empties() != empties || !p.canMove()) continue;
        // Marked only once a position is taken, so a game's rejected labels do not block later
        // ones.
        games.insert(r.game);
        out.push_back(p);
    }
    return out;
}

}  // namespace train
