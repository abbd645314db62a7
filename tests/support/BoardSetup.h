// The process-wide board set up for tests: the start position from fixed keys, and any
// position from the engine's notation.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Types.h"

// Fresh keys from `seed`, the direction lists and the start position.
void startBoard(std::uint32_t seed = 1);

// Sets the 64 cells from their marks a1..h8 row by row (X black, O white, - empty; blanks
// anywhere), with ply, disc counts and hash made to match and `side` to move. Text that is not
// 64 cells fails the test and leaves the start position.
void setPosition(std::string_view cells, Color side);
