// The endgame solver's layers for 12 empties and fewer: ordered solvers with the table from 12
// down to 8, quadrant-parity solvers from 7 down to 5, fixed-order solvers for 4, 3 and 2 and
// the last square. They hold most of a solve's nodes, so they are compiled once per processor
// type (portable x86-64; AVX2 with BMI2, whose bit instructions the scalar flips and counts
// use; AVX-512, with the vector flips), and the general solver calls the one chosen once at
// start for the processor it runs on. A build for another processor (the browser's) has the
// portable one only.
//
// Each entry takes the empty places and their parity in the context's solver state as the
// general solver set them up, and the context's board hash words for the position given.
//
//   ordered      9..12 empties, with the table
//   small        0..8 empties, without the table
//   smallRoot    1..4 empties at the root of a solve: as small, noting the root's move
#pragma once

#include <cstdint>
#include <span>

#include "engine/Types.h"

struct SearchContext;

struct SmallSolverPath {
    const char* name;  // "portable", "avx2" or "avx512"
    int (*ordered)(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                   int beta, Color c, int empties, int margin, bool passAllowed);
    int (*small)(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                 int beta, int margin, int empties, bool passAllowed);
    int (*smallRoot)(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                     int beta, int margin, int empties);
};

namespace smallsolvers {

// The paths this processor runs, portable first.
std::span<const SmallSolverPath* const> supportedPaths();

// The fastest of them, chosen at the first call.
const SmallSolverPath& chosenPath();

}  // namespace smallsolvers
