// Move-path enumeration from the current board, for checking move generation against known
// counts and for measuring its speed. A pass counts as a move; a finished game counts as one
// leaf at whatever depth it ends.
#pragma once

#include <cstdint>

#include "engine/Types.h"

// Through generateMoves, makeMoveNoHash and unmakeMoveNoHash on the shared board.
std::uint64_t perftMailbox(int depth, Color side);

// Through toBitboards, mobilitySet and the bitboardFlips table; the board is not touched.
std::uint64_t perftBitboard(int depth, Color side);
