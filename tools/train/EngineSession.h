// The engine as the training tools drive it: started once per process with a chosen data
// file (its state is process-wide, so parallel work runs in separate processes), positions
// put on its board, searched and solved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Labels.h"
#include "engine/Engine.h"
#include "engine/GamePosition.h"

namespace train {

// Starts the engine on the evaluation data in `dataDir` (a directory holding title.ccz);
// prints the reason and exits the process when the data cannot be used.
Engine* startEngine(const std::string& dataDir);

// Puts p on the engine's board (a new game: the table is emptied).
void setEnginePosition(const GamePosition& p);
// The engine board as a position, with `side` to move.
GamePosition enginePosition(Color side);

// The exact final margin for the side to move at each position of the plan from its first
// solved position on; the table is kept from one position of the game to the next.
std::vector<int> solvePlan(const LabelPlan& plan);

// The engine's static evaluation of p for its side to move (128 per disc); only the cells,
// the ply and its disc counts are set, so nothing else of the engine's state changes.
int engineEvaluation(const GamePosition& p);

// Iterative deepening of the mid-game search on the board's position for `side`, depth 1 to
// `maxDepth`, as the engine's root driver runs it, with the forward cuts used from depth
// `selectiveFrom` on (the engine's own choice is 9; above maxDepth means full width). The
// table is kept between depths. Scores for the side to move, 128 per disc.
struct Deepening {
    std::vector<int> score;  // by depth, entry 0 unused
    std::vector<Square> move;
    std::vector<std::uint64_t> nodes;  // nodes of each depth's search alone
};
Deepening deepen(Color side, int maxDepth, int selectiveFrom);
constexpr int ENGINE_SELECTIVE_FROM = 9;

// The exact margin of the position on the board for `side` (the side must have a move).
int solveExact(Color side);

}  // namespace train
