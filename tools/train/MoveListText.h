// Moves as the training tools write them: the engine's square names with a pass as "--",
// and whole move lists as the names one after another ("f5d6c3").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"

namespace train {

// "f5" or "F5" -> square code, NO_MOVE otherwise.
Square parseSquareName(std::string_view text);
std::string squareText(Square s);
std::string movesText(const std::vector<Square>& moves);
// Concatenated square names ("f5d6c3"); false on anything else.
bool parseMovesText(std::string_view text, std::vector<Square>& moves);

}  // namespace train
