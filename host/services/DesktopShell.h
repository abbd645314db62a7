// What the desktop services need of the desktop itself: a clipboard, and notices where the
// desktop has its own. The program uses SDL's clipboard; tests use their own. The game shows
// the host's messages and asks its questions in its own dialogs.
#pragma once

#include <string>

namespace host {

class DesktopShell {
  public:
    virtual ~DesktopShell();

    // False when the desktop did not take the text.
    virtual bool setClipboardText(const std::string& text) = 0;
    // A notice of the desktop's own (a web page's, beside the game); false when it has none,
    // as a desktop window has not: a box of its own would run its own loop and stop the
    // game's, which also answers other programs' requests for the clipboard.
    virtual bool inform(const std::string& title, const std::string& message);
    // Hands the text and the picture to the system's share sheet; false where there is none
    // (a desktop's), and the result is shared by the clipboard and a saved copy instead.
    virtual bool offerShareSheet(const std::string& text, const std::string& picture);
    // What the share's message says of the picture's copy at `saved`: its path, where the
    // player can open it.
    virtual std::string savedPictureText(const std::string& saved);
};

}  // namespace host
