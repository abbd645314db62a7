#include "WebStorage.h"

#include <filesystem>
#include <system_error>

#include "fw/Device.h"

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

struct Texts {
    const char* refusedTitle;
    const char* refusedText;
    const char* blockedText;
    const char* silentText;
    const char* failedTitle;
    const char* failedText;
};

const Texts& texts() {
    static constexpr Texts kEnglish{
        "Progress cannot be kept",
        "This browser refuses to store data (private mode?). What you play now is lost when "
        "the page reloads.",
        "Another tab holds this game's storage open at an older version. Close the game's "
        "other tabs and reload; until then, what you play now is lost when the page reloads.",
        "The browser's storage does not answer. What you play now is lost when the page "
        "reloads; reloading may bring the storage back.",
        "Progress could not be saved",
        "The browser's storage is full or unavailable. Free some space and the next result "
        "is kept again."};
    static constexpr Texts kJapanese{
        "データを保存できません",
        "このブラウザーはデータの保存を許可していません(プライベートモードなど)。今回のプレイは"
        "再読み込みで消えます。",
        "別のタブが古い版のゲームの保存領域を開いたままです。ゲームの他のタブを閉じて再読み込み"
        "してください。それまでのプレイは再読み込みで消えます。",
        "ブラウザーの保存領域が応答しません。今回のプレイは再読み込みで消えます。再読み込みで直る"
        "ことがあります。",
        "データを保存できませんでした",
        "ブラウザーの保存領域がいっぱいか、使えません。空きを作ると次の結果から保存されます。"};
    return fw::Device::getLanguage() == fw::Language::Japanese ? kJapanese : kEnglish;
}

struct Tracking {
    std::string dir;
    std::string signature;
    bool owed = false;
    std::string writing;  // the signature a write in flight started from
    int replaced = 0, lasted = 0;  // the page's counters when last looked at
    std::function<void()> onReplaced, onLasted;
};

// A JSON string of a text of ours.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\') out += '\\';
        out += *p;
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
    const Texts& t = texts();
    std::string json = std::string("{\"refusedTitle\":") + quoted(t.refusedTitle) +
                       ",\"refused\":" + quoted(t.refusedText) + ",\"blocked\":" +
                       quoted(t.blockedText) + ",\"silent\":" + quoted(t.silentText) + "}";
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
    reversi_storage_write(texts().failedTitle, texts().failedText);
}

}  // namespace host::web
