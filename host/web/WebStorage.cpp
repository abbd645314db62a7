/*
 * Keeps a directory in step with the browser's storage by comparing a text signature of its
 * entries. The directory is mounted first; syncIfChanged is then meant to be called again and
 * again, and does nothing until the state is Ready. One shared Tracking record holds the mounted
 * path, the last signature and whether a write is owed.
 */
#include "WebStorage.h"

#include <filesystem>
#include <system_error>

#include "fw/Device.h"

// The page's side, in WebPage.js.
extern "C" {
void reversi_storage_mount(const char* dir, const char* refusedTitle, const char* refusedText);
int reversi_storage_state();
int reversi_storage_writing();
void reversi_storage_write(const char* failedTitle, const char* failedText);
}

namespace host::web {
namespace {

struct Texts {
    const char* refusedTitle;
    const char* refusedText;
    const char* failedTitle;
    const char* failedText;
};

const Texts& texts() {
    static constexpr Texts kEnglish{
        "Progress cannot be kept",
        "This browser refuses to store data (private mode?). What you play now is lost when "
        "the page reloads.",
        "Progress could not be saved",
        "The browser's storage is full or unavailable. Free some space and the next result "
        "is kept again."};
    static constexpr Texts kJapanese{
        "データを保存できません",
        "このブラウザーはデータの保存を許可していません(プライベートモードなど)。今回のプレイは"
        "再読み込みで消えます。",
        "データを保存できませんでした",
        "ブラウザーの保存領域がいっぱいか、使えません。空きを作ると次の結果から保存されます。"};
    return fw::Device::getLanguage() == fw::Language::Japanese ? kJapanese : kEnglish;
}

struct Tracking {
    std::string dir;
    std::string signature;
    // Set when a change was seen but its write has not started yet.
    bool owed = false;
};

Tracking& tracking() {
    static Tracking state;
    return state;
}

}  // namespace

// The path is stored here for signature(), which walks it later.
void WebStorage::mount(const std::string& dir) {
    tracking().dir = dir;
    reversi_storage_mount(dir.c_str(), texts().refusedTitle, texts().refusedText);
}

WebStorage::State WebStorage::state() {
    switch (reversi_storage_state()) {
        case 0:
            return State::Loading;
        case 1:
            return State::Ready;
        default:
            return State::Unavailable;
    }
}

std::string WebStorage::signature() {
    std::string result;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tracking().dir, error)) {
        std::error_code e;
        // The web library's file times count in a 128-bit type: 64 bits tell changes apart.
        auto size = static_cast<long long>(entry.is_regular_file(e) ? entry.file_size(e) : 0);
        auto time = static_cast<long long>(entry.last_write_time(e).time_since_epoch().count());
        // A file a.dat of 12 bytes with time count 5 adds "a.dat:12:5;", so a new name, size or
        // time changes the text.
        result += entry.path().filename().string() + ':' + std::to_string(size) + ':' +
                  std::to_string(time) + ';';
    }
    return result;
}

void WebStorage::syncIfChanged() {
    if (state() != State::Ready) return;
    Tracking& t = tracking();
    std::string now = signature();
    if (now != t.signature) {
        t.signature = std::move(now);
        t.owed = true;
    }
    // A change seen during a running write stays owed. Its signature is already stored, so without
    // the flag a later call would find no difference and skip the write.
    if (!t.owed || reversi_storage_writing()) return;
    t.owed = false;
    reversi_storage_write(texts().failedTitle, texts().failedText);
}

}  // namespace host::web
