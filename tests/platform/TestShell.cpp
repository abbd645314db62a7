/*
 * Records what the program asks of the desktop so that a test can read it back; a request whose
 * switch is off returns false and leaves the earlier records as they were.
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

bool TestShell::offerShareSheet(const std::string& text, const std::string& picture) {
    if (!hasShareSheet) return false;
    sheet.push_back({text, picture});
    return true;
}

std::string TestShell::savedPictureText(const std::string& saved) {
    return savedText.empty() ? DesktopShell::savedPictureText(saved) : savedText;
}
