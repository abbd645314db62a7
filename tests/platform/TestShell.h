// The desktop as a test sees it: a clipboard that takes text or refuses it, messages kept
// instead of shown, and questions answered as the test says.
#pragma once

#include <optional>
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
    std::optional<bool> ask(const std::string& title, const std::string& question,
                            const std::string& yes, const std::string& no) override;

    bool clipboardWorks = true;
    bool canShow = true;
    std::optional<bool> answer = true;  // nothing: the question cannot be asked

    std::string clipboard;
    std::vector<Message> messages;
    std::vector<std::string> questions;
};
