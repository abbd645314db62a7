// Model -> coefficient stream: the stage count (stored stages plus the implied ply 60), the
// stage plies, then per stage its base and parity terms and the canonical entries of its
// tables, every value times COEFFICIENT_SCALE, scrambled as the engine's reader expects.
#pragma once

#include <cstdint>
#include <vector>

#include "EvalModel.h"

// The model must pass checkModel.
std::vector<std::uint8_t> encodeStream(const EvalModel& model);
