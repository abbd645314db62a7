// The desktop as a test sees it: a clipboard that takes text or refuses it, messages kept
// instead of shown (the game asks its questions in its own dialogs).
#pragma once

#include <string>
#include <vector>

#include "services/DesktopShell.h"

class TestShell : public host::DesktopShell {
  public:
    struct Message {
        std::string title, text;
    };

    bool setClipboardText(const std::string& text) override;
    bool inform(const std::string& title, const std::string& message) override;

    bool clipboardWorks = true;
    bool canShow = true;

    std::string clipboard;
    std::vector<Message> messages;
};
