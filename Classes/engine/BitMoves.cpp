#include "engine/BitMoves.h"

namespace bitmoves {

// Each corner sees exactly three rays of seven squares; a wrong table would break this.
constexpr int CORNER_RAYS = 3;
static_assert(std::popcount(RAYS[0].up[0] | RAYS[0].up[2] | RAYS[0].up[3]) ==
              CORNER_RAYS * (BOARD_SIDE - 1));
static_assert(RAYS[0].down[0] == 0 && RAYS[TOP_BIT].up[2] == 0);

}  // namespace bitmoves
