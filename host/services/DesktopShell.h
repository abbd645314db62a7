// What the desktop services need of the desktop itself: a clipboard, a message and a yes/no
// question. The program uses SDL's; tests use their own.
#pragma once

#include <optional>
#include <string>

namespace host {

class DesktopShell {
  public:
    virtual ~DesktopShell();

    // False when the desktop did not take the text.
    virtual bool setClipboardText(const std::string& text) = 0;
    // False when nothing could be shown.
    virtual bool inform(const std::string& title, const std::string& message) = 0;
    // The player's answer; nothing when the question could not be asked.
    virtual std::optional<bool> ask(const std::string& title, const std::string& question,
                                    const std::string& yes, const std::string& no) = 0;
};

}  // namespace host
