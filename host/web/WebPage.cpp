/*
 * Passes the host's requests to the page's JavaScript and turns its answers into C++ types.
 * Strings cross as C strings, yes-or-no answers come back as ints with zero for no, and nothing is
 * kept between calls.
 */
#include "WebPage.h"

// The page's side, in WebPage.js.
extern "C" {
// C linkage keeps these names plain, so the JavaScript functions can match them by name; a change
// of name or parameters has to be made on both sides.
void reversi_notice(const char* kind, const char* title, const char* text);
int reversi_copy_text(const char* text);
int reversi_download(const char* path, const char* name);
int reversi_share(const char* text, const char* path, const char* name);
void reversi_publish(const char* key, double value);
void reversi_language(char* buffer, int capacity);
int reversi_page_width();
int reversi_page_height();
}

namespace host::web {

void WebPage::notice(Notice kind, const std::string& title, const std::string& message) {
    // Indexed by the value of Notice, so the words must stay in the order of that enum.
    static constexpr const char* kKinds[] = {"info", "warning", "fatal", "ended"};
    reversi_notice(kKinds[static_cast<int>(kind)], title.c_str(), message.c_str());
}

bool WebPage::copyText(const std::string& text) {
    return reversi_copy_text(text.c_str()) != 0;
}

bool WebPage::download(const std::string& path, const std::string& name) {
    return reversi_download(path.c_str(), name.c_str()) != 0;
}

bool WebPage::share(const std::string& text, const std::string& path, const std::string& name) {
    return reversi_share(text.c_str(), path.c_str(), name.c_str()) != 0;
}

void WebPage::publish(const std::string& key, double value) {
    reversi_publish(key.c_str(), value);
}

std::string WebPage::language() {
    // A language tag such as "ja-JP" fits with room to spare.
    constexpr int kCodeCapacity = 64;
    // Zeroed first: if the page writes nothing, the test below sees an empty text and "en" is
    // used.
    char code[kCodeCapacity] = {};
    reversi_language(code, kCodeCapacity);
    return code[0] ? std::string(code) : std::string("en");
}

void WebPage::pageSize(int& width, int& height) {
    width = reversi_page_width();
    height = reversi_page_height();
}

}  // namespace host::web
