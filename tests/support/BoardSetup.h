// The process-wide board set up for tests: the start position from fixed keys, and any
// position from the engine's notation.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Notation.h"
#include "engine/Types.h"

// The 64 cells written a1..h8 row by row (X black, O white, - empty; blanks anywhere). Text
// that is not 64 cells fails the test and gives an empty board.
notation::Cells cellsFromText(std::string_view text);

// Fresh keys from `seed`, the direction lists and the start position.
void startBoard(std::uint32_t seed = 1);

// Sets the shared board's cells from text as cellsFromText reads it, with ply, disc counts and
// hash made to match and `side` to move. Text that is not 64 cells fails the test and leaves
// the start position.
void setPosition(std::string_view cells, Color side);
