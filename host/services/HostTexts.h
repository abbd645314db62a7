// The few texts the desktop and web hosts show themselves, in the device's language
// (Japanese or English, as the game's own texts).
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
        SharePictureDownloaded,  // a page's copy went to the browser's downloads folder
        BoardsTitle,
        BoardsPlayer,  // the player's name follows
        BoardLevel,
        BoardStars,
        BoardGames,
        NoScore,
        // The page's notices: the game cannot run (title), and why.
        CannotRunTitle,
        NotStarted,  // a file of the game is missing or damaged
        NoCanvas,
        NoWebGL,  // SDL's reason follows on the next line, as after NoCanvas
        EndedTitle,
        Ended,
        // The page's storage: progress cannot be kept (title), and why.
        StorageRefusedTitle,
        StorageRefused,  // private mode
        StorageBlocked,  // another tab holds it at an older version
        StorageSilent,
        StorageFailedTitle,  // a write did not reach the storage
        StorageFailed,
    };

    static std::string get(Key key, fw::Language language);
    static std::string get(Key key) { return get(key, fw::Device::getLanguage()); }
};

}  // namespace host
