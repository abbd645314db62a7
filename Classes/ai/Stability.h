// Stable discs: discs that no sequence of moves can flip any more. Used by the endgame
// solver to prove that a score above some bound is out of reach.
//
//   (tables made at start-up: for each of the 3^8 contents of an edge, the discs that no
//   sequence of moves along the edge can flip)
//   edgeStability(own, opp)   stable discs of `own` on the four edges, corners counted once
//   stableDiscs(own, opp)     stable discs of `own` on the whole board (edges, full lines and
//                             discs held in place by stable neighbours), as a count
#pragma once

#include <cstdint>

constexpr int EDGE_CONTENTS = 6561;  // 3^8

int edgeStability(std::uint64_t own, std::uint64_t opp);
int stableDiscs(std::uint64_t own, std::uint64_t opp);

// For tests: the stable discs of an edge content (digit i of `content`, 3^i, is the square at
// position i: 0 own, 1 empty, 2 opponent) as a mask of positions.
std::uint8_t stableEdgeMask(int content);
