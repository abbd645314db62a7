/*
 * Records the copied text and the messages while the switches allow it; a refused call changes
 * nothing.
 */
#include "TestShell.h"

bool TestShell::setClipboardText(const std::string& text) {
    if (!clipboardWorks) return false;
    clipboard = text;
    return true;
}

bool TestShell::inform(const std::string& title, const std::string& message) {
    if (!canShow) return false;
    messages.push_back({title, message});
    return true;
}
