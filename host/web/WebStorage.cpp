#include "WebStorage.h"

#include <filesystem>
#include <system_error>

#include "services/HostTexts.h"

// The page's side, in WebPage.js.
extern "C" {
void reversi_storage_mount(const char* dir, const char* texts);
int reversi_storage_state();
int reversi_storage_writing();
int reversi_storage_replaced();
int reversi_storage_lasted();
void reversi_storage_write(const char* failedTitle, const char* failedText);
}

namespace host::web {
namespace {

struct Tracking {
    std::string dir;
    std::string signature;
    bool owed = false;
    std::string writing;           // the signature a write in flight started from
    int replaced = 0, lasted = 0;  // the page's counters when last looked at
    std::function<void()> onReplaced, onLasted;
};

// A JSON string of a text of ours.
std::string quoted(HostTexts::Key key) {
    std::string out = "\"";
    for (char c : HostTexts::get(key)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

Tracking& tracking() {
    static Tracking state;
    return state;
}

}  // namespace

void WebStorage::mount(const std::string& dir) {
    tracking().dir = dir;
    using Key = HostTexts::Key;
    std::string json = std::string("{\"refusedTitle\":") + quoted(Key::StorageRefusedTitle) +
                       ",\"refused\":" + quoted(Key::StorageRefused) +
                       ",\"blocked\":" + quoted(Key::StorageBlocked) +
                       ",\"silent\":" + quoted(Key::StorageSilent) + "}";
    reversi_storage_mount(dir.c_str(), json.c_str());
}

void WebStorage::onReplaced(std::function<void()> handler) {
    tracking().onReplaced = std::move(handler);
}

void WebStorage::onLasted(std::function<void()> handler) {
    tracking().onLasted = std::move(handler);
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
    // Read in from another tab: the files are the storage's own, nothing to write for them;
    // what this tab had not written yet lives on in the game, which merges it.
    if (int replaced = reversi_storage_replaced(); replaced != t.replaced) {
        t.replaced = replaced;
        t.signature = signature();
        t.owed = false;
        if (t.onReplaced) t.onReplaced();
    }
    std::string now = signature();
    if (now != t.signature) {
        t.signature = std::move(now);
        t.owed = true;
    }
    if (reversi_storage_writing()) return;
    if (int lasted = reversi_storage_lasted(); lasted != t.lasted) {
        t.lasted = lasted;
        // Only a write that took the files as they still are holds everything flushed.
        if (!t.owed && t.writing == t.signature && t.onLasted) t.onLasted();
    }
    if (!t.owed) return;
    t.owed = false;
    t.writing = t.signature;
    reversi_storage_write(HostTexts::get(HostTexts::Key::StorageFailedTitle).c_str(),
                          HostTexts::get(HostTexts::Key::StorageFailed).c_str());
}

}  // namespace host::web
