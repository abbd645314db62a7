// The root scores of a game's mid-game searches by horizon ply, from black's viewpoint: scores
// of odd and even horizons swing, so a search reports the mean of its horizon's and the one
// before.
#pragma once

constexpr int HISTORY_SLOTS = 128;

struct ScoreHistory {
    int score[HISTORY_SLOTS];
    bool set[HISTORY_SLOTS];
};
