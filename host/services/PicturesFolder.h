// Where a shared screenshot goes on the desktop: the player's pictures folder, as the
// desktop's user-directories file names it, under a fresh name that never replaces a file.
#pragma once

#include <ctime>
#include <string>

namespace host {

class PicturesFolder {
  public:
    // The pictures folder from <configHome>/user-dirs.dirs (XDG_PICTURES_DIR), else
    // <home>/Pictures; empty when that is no directory, or is the home itself (the desktop's
    // way of saying there is none). configHome empty means <home>/.config.
    static std::string locate(const std::string& home, const std::string& configHome);
    // The same from $HOME and $XDG_CONFIG_HOME (a relative one is ignored).
    static std::string locate();

    // Copies the picture into the folder as "reversi-YYYYMMDD-HHMMSS.jpg" for the local time
    // `when`, with "-2", "-3", ... when that name is taken. The path of the copy, or empty.
    static std::string saveCopy(const std::string& picture, const std::string& folder,
                                std::time_t when);
};

}  // namespace host
