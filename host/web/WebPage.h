// What the web host says to the page around the canvas: notices over the game (a storage
// problem, a failed start, a message of the host services), the settled state for tests, and
// the browser's own services (clipboard, download).
#pragma once

#include <string>

namespace host::web {

class WebPage {
  public:
    enum class Notice { Info, Warning, Fatal, Ended };

    // Shows a notice; a fatal one covers the canvas for good, and so does the page the player
    // sees after leaving the game (Ended: calm, with a way to play again).
    static void notice(Notice kind, const std::string& title, const std::string& message);
    // Puts the text on the clipboard; false when the browser refused it at once.
    static bool copyText(const std::string& text);
    // Offers the file of the virtual file system to the browser as a download.
    static bool download(const std::string& path, const std::string& name);
    // Offers the text and the file (a JPEG) to the browser's share sheet; false when the
    // browser has none that takes files.
    static bool share(const std::string& text, const std::string& path, const std::string& name);
    // Publishes a figure for the page's scripts (and tests) as Module.reversiState[key].
    static void publish(const std::string& key, double value);
    // The page's "lang" query parameter, else the browser's language ("en", "ja", ...).
    static std::string language();
    // The page's CSS size in pixels.
    static void pageSize(int& width, int& height);
};

}  // namespace host::web
