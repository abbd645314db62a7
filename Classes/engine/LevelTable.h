// The computer's 101 strength levels: two search profiles per level, how often each is used
// and, per profile, how often the best, second, third or fourth-ranked move is played.
#pragma once

#include <array>
#include <cstdint>

struct LevelProfile {
    std::int16_t midgameDepth;  // plies of mid-game search
    std::int16_t exactEmpties;  // solve exactly at or below this many empty squares
    std::int16_t wldEmpties;    // solve win/draw/loss at or below this many
    std::int16_t profileShare;  // entries of the 100-entry profile schedule naming this profile
    std::int16_t rankShare[4];  // entries of the rank schedule holding rank 0..3
};

constexpr int MIN_LEVEL = 0;
constexpr int MAX_LEVEL = 100;
constexpr int LEVEL_COUNT = MAX_LEVEL + 1;
constexpr int PROFILES_PER_LEVEL = 2;
constexpr int SCHEDULE_LENGTH = 100;

using LevelRow = std::array<LevelProfile, PROFILES_PER_LEVEL>;

extern const std::array<LevelRow, LEVEL_COUNT> levelTable;
