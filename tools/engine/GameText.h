// A game record in any of the forms the tool reads, told apart by their first characters:
//   a GGF game                 (;GM[Othello]...;)
//   a start position           64 cells of X, O and - and the side to move (the tool's
//                              position format), then either a move list or the positions
//                              that follow it, one after each move or pass
//   a move list                f5d6c3... from the standard start
#pragma once

#include <string_view>

#include "GameRecord.h"

constexpr std::size_t MAX_GAME_TEXT_BYTES = 1 << 16;

Parsed<GameRecord> readGameText(std::string_view text);
