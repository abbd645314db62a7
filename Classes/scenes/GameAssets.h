// The files the game cannot run without, checked once at launch: the computer player's
// data, the sprite sheets and their archive, the font, the string tables and the box art.
// Each is read as the game will read it (pictures decoded, the font's tables summed, texts
// and frames looked up, the data compared with the digest the build recorded), since a
// damaged file would otherwise show as an invisible box, text or caption, or play badly.
// A missing file is reported with every directory searched, a damaged one with its path; a
// missing sound is no problem (the game is silent without it).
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
