// The desktop through SDL: its clipboard, which the game's frame loop serves to other
// programs. It has no notices of its own: the game shows the host's messages.
#pragma once

#include "services/DesktopShell.h"

namespace host {

class SdlDesktopShell : public DesktopShell {
  public:
    bool setClipboardText(const std::string& text) override;
};

}  // namespace host
