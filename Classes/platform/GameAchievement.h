// One achievement as the game service reports it.
#pragma once

#include <string>

struct GameAchievement {
    std::string identifier;
    double percentComplete = 0;
    bool completed = false;
};
