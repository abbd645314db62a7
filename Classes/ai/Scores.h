// Score scale of the computer player. The pattern evaluation counts 128 units per disc; a
// finished game scores GAME_OVER_SCORE plus the final disc margin, so any finished result
// outranks any evaluation.
#pragma once

constexpr int DISC_SCORE = 128;
constexpr int GAME_OVER_SCORE = 29000;
constexpr int WIPEOUT_SCORE = GAME_OVER_SCORE + 64;  // one side has no discs left
constexpr int SCORE_INFINITE = 12345678;             // the full search window
// The search reads |score| from here on as a finished game's, never as an evaluation's.
constexpr int FINISHED_SCORE_THRESHOLD = 25000;
// The most |evaluation| the data may give: eight discs below the finished range, room for the
// root noise and the truncation of interpolated plies on top of a stage's worst case.
constexpr int MAX_STATIC_SCORE = FINISHED_SCORE_THRESHOLD - 8 * DISC_SCORE;

// The final disc margin of a finished game from its margin of discs: the empty squares go to
// the side ahead.
constexpr int finalMargin(int margin, int empties) {
    return margin > 0 ? margin + empties : margin < 0 ? margin - empties : 0;
}
