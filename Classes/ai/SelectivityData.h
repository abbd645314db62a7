// Statistics behind the forward cuts, as data: how far a deep search result lies from a
// shallow one, per ply and shallow depth.
//
//   midgameCutCoefficients[ply][D] = {a, b, c, d}: shift E = (a + D b) x 128 and margin
//       F = (c + D d) x 128 of the mid-game probability cut with shallow depth D
//   endgameCutMean[ply][D], endgameCutDeviation[ply][D]: mean shift and standard deviation,
//       in discs, of the exact result against a shallow search of depth D
#pragma once

#include <array>

constexpr int CUT_PLIES = 61;
constexpr int CUT_DEPTHS = 9;

using CutCoefficients = std::array<float, 4>;

extern const std::array<std::array<CutCoefficients, CUT_DEPTHS>, CUT_PLIES> midgameCutCoefficients;
extern const std::array<std::array<double, CUT_DEPTHS>, CUT_PLIES> endgameCutMean;
extern const std::array<std::array<double, CUT_DEPTHS>, CUT_PLIES> endgameCutDeviation;
