// Games in the Generic Game Format as the protocol carries them, one game on one line:
//   (;GM[Othello]PC[...]PB[black]PW[white]TY[8]BO[8 <64 cells> <side>]B[F5//1.2]W[F6];)
// Cells are '-' empty, '*' black, 'O' white; moves a square or PA, optionally followed by
// /evaluation/time. The reader checks every move against the rules and never reads past the
// text; what it does not use (dates, clocks, ratings) it skips.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "GameRecord.h"

struct GgfGame {
    GameRecord record;
    std::string blackName;
    std::string whiteName;
    std::string result;
};

constexpr std::size_t MAX_GGF_BYTES = 1 << 16;

Parsed<GgfGame> readGgf(std::string_view text);
std::string writeGgf(const GgfGame& game);
