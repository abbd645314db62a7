// The four symmetries of the start position, which take a game to the same game opened on
// another of the four first moves: the records are all turned to open with f5.
#pragma once

#include <vector>

#include "engine/Types.h"

namespace train {

// Each is its own inverse.
enum class StartSymmetry { identity, transpose, rotate180, antiTranspose };
Square transformSquare(Square s, StartSymmetry t);
// The symmetry that takes a first move (d3, c4, f5 or e6) to f5.
StartSymmetry towardsF5(Square firstMove);
std::vector<Square> startingWithF5(const std::vector<Square>& moves);

}  // namespace train
