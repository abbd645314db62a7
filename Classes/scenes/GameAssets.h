// The files the game cannot run without, checked once at launch: the computer player's
// data, the sprite sheets and their archive, the font, the string tables and the box art.
// Each problem is reported with the name and every directory searched; a missing sound is
// no problem (the game is silent without it).
#pragma once

#include <string>
#include <vector>

class GameAssets {
  public:
    // One line per problem, empty when all is well.
    static std::vector<std::string> problems();
    // Logs the problems; false when the game cannot start.
    static bool checkAtLaunch();
};
