// The eight symmetries of the board on 64-bit disc sets, and a hash that is the same for a
// position and each of its images: positions that differ only by a symmetry are one position
// to the evaluation (its patterns are stored once for all images), so they are one training
// position.
#pragma once

#include <cstdint>

#include "engine/GamePosition.h"

namespace train {

constexpr int SYMMETRIES = 8;

// Symmetry s: bit 0 mirrors the columns (a <-> h), bit 1 the rows (1 <-> 8), bit 2 then swaps
// columns and rows (the a1-h8 diagonal). 0 is the identity.
std::uint64_t transformBits(std::uint64_t b, int s);

// The side to move's and its opponent's discs as the least (mover, opponent) pair over the
// eight images, and a 64-bit hash of that pair.
struct CanonicalBoard {
    std::uint64_t mover, opponent;
};
CanonicalBoard canonicalBoard(std::uint64_t mover, std::uint64_t opponent);
std::uint64_t canonicalHash(std::uint64_t mover, std::uint64_t opponent);
inline std::uint64_t canonicalHash(const GamePosition& p) {
    return canonicalHash(p.moverDiscs(), p.opponentDiscs());
}

}  // namespace train
