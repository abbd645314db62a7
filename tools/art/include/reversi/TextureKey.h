#pragma once

#include <array>
#include <cstdint>

namespace reversi {

// The key of the game's encrypted texture archive ("game.pvr.ccz"). The art tool seals the
// archive with it at build time and the title scene hands the same four parts to the
// archive reader at run time, so this is the one place it is written down.
inline constexpr std::array<uint32_t, 4> kTextureKey = {0x20ca42b3u, 0x9d7bd7f3u, 0xc4c7a506u,
                                                        0x07d98b10u};

}  // namespace reversi
