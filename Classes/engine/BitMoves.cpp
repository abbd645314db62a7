#include "engine/BitMoves.h"

namespace bitmoves {

// Each corner sees exactly three rays of seven squares; a wrong table would break this.
static_assert(std::popcount(RAYS[0].up[0] | RAYS[0].up[2] | RAYS[0].up[3]) == 21);
static_assert(RAYS[0].down[0] == 0 && RAYS[63].up[2] == 0);

}  // namespace bitmoves
