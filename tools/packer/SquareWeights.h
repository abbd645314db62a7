// A simple evaluation expressed through the pattern tables: per stage, a weight for a disc on
// each square (the same on every symmetric square) and the base and parity terms. Each
// square's weight is shared out evenly over the pattern uses that cover it, so a position
// evaluates to about the sum of its own discs' weights minus the other side's.
//
// Text format, one stage a line, '#' to the end of a line is a comment:
//   <ply> <base> <parity> <a1> <b1> <c1> <d1> <b2> <c2> <d2> <c3> <d3> <d4>
// the ten weights being those of one eighth of the board, in evaluation units (128 per disc).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "EvalModel.h"

constexpr int OCTANT_SQUARES = 10;

struct SquareWeightStage {
    int ply = 0;
    int baseTerm = 0;
    int parityTerm = 0;
    std::array<int, OCTANT_SQUARES> weights{};
};

bool parseSquareWeights(std::string_view text, std::vector<SquareWeightStage>& stages, std::string& error);

// The creator text of a model made from the weights file `inputName`.
std::string squareModelCreator(const std::string& inputName);

// The model of those stages; `creator` is written into it.
EvalModel squareWeightModel(const std::vector<SquareWeightStage>& stages, const std::string& creator);
