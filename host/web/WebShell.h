// The desktop services' shell on a web page: the clipboard through the browser, messages as
// notices over the canvas, and a downloads folder whose files the browser downloads.
#pragma once

#include <string>

#include "services/DesktopShell.h"

namespace host::web {

class WebShell : public DesktopShell {
  public:
    // Files put into this folder (the shared screenshot's copy) are handed to the browser.
    static constexpr const char* kDownloadsDir = "/downloads";

    bool setClipboardText(const std::string& text) override;
    bool inform(const std::string& title, const std::string& message) override;
    // The browser's share sheet (Web Share with files) where it has one.
    bool offerShareSheet(const std::string& text, const std::string& picture) override;
    // The copy is the browser's download: its path in the page's memory means nothing.
    std::string savedPictureText(const std::string& saved) override;

    // Hands every file in the downloads folder to the browser, then removes it.
    static void deliverDownloads();
};

}  // namespace host::web
