// What the desktop services need of the desktop itself: a clipboard and a message. The
// program uses SDL's; tests use their own. The game asks its questions in its own dialogs.
#pragma once

#include <string>

namespace host {

class DesktopShell {
  public:
    virtual ~DesktopShell();

    // False when the desktop did not take the text.
    virtual bool setClipboardText(const std::string& text) = 0;
    // False when nothing could be shown.
    virtual bool inform(const std::string& title, const std::string& message) = 0;
};

}  // namespace host
