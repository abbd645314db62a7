// The desktop through SDL: its clipboard, and a message box over the game's window (the game
// waits while it is open, as it would behind a phone's dialog).
#pragma once

#include "services/DesktopShell.h"

namespace host {

class SdlDesktopShell : public DesktopShell {
  public:
    bool setClipboardText(const std::string& text) override;
    bool inform(const std::string& title, const std::string& message) override;
};

}  // namespace host
