// Score scale of the computer player. The pattern evaluation counts 128 units per disc; a
// finished game scores GAME_OVER_SCORE plus the final disc margin, so any finished result
// outranks any evaluation.
#pragma once

constexpr int DISC_SCORE = 128;
constexpr int GAME_OVER_SCORE = 29000;
constexpr int WIPEOUT_SCORE = GAME_OVER_SCORE + 64;  // one side has no discs left
constexpr int SCORE_INFINITE = 12345678;             // the full search window
