/*
 * Answers the desktop services' requests through WebPage. Text, notices and shared pictures go
 * straight to the browser, while saved files wait in the downloads folder until deliverDownloads
 * hands them over.
 */
#include "WebShell.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "WebPage.h"
#include "services/HostTexts.h"

namespace host::web {

bool WebShell::setClipboardText(const std::string& text) {
    return WebPage::copyText(text);
}

bool WebShell::inform(const std::string& title, const std::string& message) {
    WebPage::notice(WebPage::Notice::Info, title, message);
    return true;
}

bool WebShell::offerShareSheet(const std::string& text, const std::string& picture) {
    return WebPage::share(text, picture, std::filesystem::path(picture).filename().string());
}

std::string WebShell::savedPictureText(const std::string&) {
    return HostTexts::get(HostTexts::Key::SharePictureDownloaded);
}

// The list is complete before the first removal, since deleting entries during a directory walk
// leaves open what the walk still sees. A missing folder sets the error code and yields no files.
void WebShell::deliverDownloads() {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kDownloadsDir, error))
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    for (const auto& file : files) {
        WebPage::download(file.string(), file.filename().string());
        std::filesystem::remove(file, error);
    }
}

}  // namespace host::web
