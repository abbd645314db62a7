// The desktop host's own files are the player's files on disk, and any of them may be damaged
// or written by hand. The first byte picks the file, the rest is its content:
//   LEADERBOARDS  the local leaderboards: every board has no score or a non-negative one,
//                 and what is submitted afterwards is read back
//   PROFILE       the signed-in state: signing in and out is read back
//   USER_DIRS     the desktop's user-directories file: the pictures folder found is a
//                 directory other than the home, or none
//   NAME          a name from the account database, made fit to show
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "services/LocalLeaderboards.h"
#include "services/LocalProfile.h"
#include "services/PicturesFolder.h"

namespace fs = std::filesystem;

namespace {

enum Mode : std::uint8_t { LEADERBOARDS, PROFILE, USER_DIRS, NAME, MODES };
constexpr std::size_t MAX_NAME_BYTES = 64;

void require(bool condition) {
    if (!condition) __builtin_trap();
}

const fs::path& home() {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("reversi-host-fuzz-" + std::to_string(getpid()));
        fs::create_directories(d / ".config");
        fs::create_directories(d / "Pictures");
        return d;
    }();
    return dir;
}

void write(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        }
        i += n;
    }
    return true;
}

void leaderboards(std::string_view text) {
    const std::string path = (home() / "leaderboards.txt").string();
    write(path, text);
    host::LocalLeaderboards boards(path);
    for (auto board : host::LocalLeaderboards::kBoards) {
        const auto best = boards.best(board);
        require(!best || *best >= 0);
    }
    if (boards.submit(host::LocalLeaderboards::Board::Stars, 7)) {
        host::LocalLeaderboards again(path);
        require(again.best(host::LocalLeaderboards::Board::Stars).value_or(-1) >= 7);
    }
}

void profile(std::string_view text) {
    const std::string path = (home() / "profile.txt").string();
    write(path, text);
    host::LocalProfile first(path, "Player");
    if (first.signIn()) require(host::LocalProfile(path, "Player").isSignedIn());
    if (first.signOut()) require(!host::LocalProfile(path, "Player").isSignedIn());
}

void userDirs(std::string_view text) {
    write(home() / ".config" / "user-dirs.dirs", text);
    const std::string folder = host::PicturesFolder::locate(home().string(), "");
    if (folder.empty()) return;
    std::error_code error;
    require(fs::is_directory(folder, error));
    require(!fs::equivalent(folder, home(), error));
}

void name(std::string_view text) {
    const std::string cleaned = host::LocalProfile::cleanName(std::string(text));
    require(cleaned.size() <= MAX_NAME_BYTES && validUtf8(cleaned));
    for (unsigned char c : cleaned) require(c >= 0x20 && c != 0x7f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (static_cast<Mode>(data[0] % MODES)) {
        case LEADERBOARDS: leaderboards(text); break;
        case PROFILE: profile(text); break;
        case USER_DIRS: userDirs(text); break;
        case NAME: name(text); break;
        case MODES: break;
    }
    return 0;
}
