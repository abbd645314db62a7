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
    bool offerShareSheet(const std::string& text, const std::string& picture) override;
    std::string savedPictureText(const std::string& saved) override;

    bool clipboardWorks = true;
    bool canShow = true;
    bool hasShareSheet = false;
    // Empty: the desktop's own words for a saved copy (its path).
    std::string savedText;

    std::string clipboard;
    std::vector<Message> messages;
    std::vector<Message> sheet;  // the text and the picture's path given to the share sheet
};
