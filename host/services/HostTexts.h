// The few texts the desktop host shows itself, in the device's language (Japanese or
// English, as the game's own texts).
#pragma once

#include <string>

#include "fw/Device.h"

namespace host {

class HostTexts {
  public:
    enum class Key {
        ShareTitle,
        ShareTextCopied,     // the text is on the clipboard
        ShareTextNotCopied,  // ... could not be put there; it follows on the next line
        SharePictureSaved,   // the picture's path follows on the next line
        SharePictureNotSaved,
        BoardsTitle,
        BoardsPlayer,  // the player's name follows
        BoardLevel,
        BoardStars,
        BoardGames,
        NoScore,
    };

    static std::string get(Key key, fw::Language language);
    static std::string get(Key key) { return get(key, fw::Device::getLanguage()); }
};

}  // namespace host
