// The desktop through SDL: its clipboard, and message boxes over the game's window (the game
// waits while one is open, as it would behind a phone's dialog).
#pragma once

#include "services/DesktopShell.h"

namespace host {

class SdlDesktopShell : public DesktopShell {
  public:
    bool setClipboardText(const std::string& text) override;
    bool inform(const std::string& title, const std::string& message) override;
    std::optional<bool> ask(const std::string& title, const std::string& question,
                            const std::string& yes, const std::string& no) override;
};

}  // namespace host
