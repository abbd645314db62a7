/*
 * Finds the folder for pictures and copies a file into it. The lookup reads the user-directories
 * file, falls back to a default below the home, and accepts the result only if it is a real
 * directory other than the home. The copy claims an unused name by creating the file exclusively,
 * then streams the data through that same descriptor. Both report failure as an empty string.
 */
#include "services/PicturesFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

bool isDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// Compares the directories themselves, so a trailing slash or a symbolic link to the home still
// counts as the same; an error counts as different.
bool samePlace(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

// The value of XDG_PICTURES_DIR: "$HOME/..." or an absolute path, in double quotes.
std::string picturesEntry(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    std::string line, found;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        // The key must open the line after blanks, which also passes over lines commented out with
        // #.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        if (value.size() < 2 || value.front() != '"' || value.find('"', 1) == std::string::npos)
            continue;
        value = value.substr(1, value.find('"', 1) - 1);
        // With home /home/u, "$HOME/Bilder" becomes /home/u/Bilder, and a bare "$HOME" becomes the
        // home itself, which the caller rejects. The size test keeps a longer variable name such
        // as $HOMEDIR from matching.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            found = home + value.substr(5);
        else if (!value.empty() && value.front() == '/')
            found = value;
    }
    // Of several usable entries the last one wins; empty means none was found.
    return found;
}

bool copyInto(int fd, const std::string& picture) {
    std::ifstream in(picture, std::ios::binary);
    if (!in) return false;
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and marks the stream as failed, yet its bytes still
        // have to be written. A file of 70000 bytes arrives as 65536 and then 4464.
        size_t got = static_cast<size_t>(in.gcount());
        for (size_t done = 0; done < got;) {
            ssize_t n = ::write(fd, buffer.data() + done, got - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
    }
    // The loop ends both at the end of the file and on a read error; only the first is a complete
    // copy.
    return in.eof();
}

}  // namespace

std::string PicturesFolder::locate(const std::string& home, const std::string& configHome) {
    // The paths below are built from the home, so a relative one would depend on the current
    // directory.
    if (home.empty() || home.front() != '/') return {};
    std::string config = configHome.empty() ? home + "/.config" : configHome;
    std::string folder = picturesEntry(config + "/user-dirs.dirs", home);
    if (folder.empty()) folder = home + "/Pictures";
    if (!isDirectory(folder) || samePlace(folder, home)) return {};
    return folder;
}

std::string PicturesFolder::locate() {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return locate(home ? home : "", config && config[0] == '/' ? config : "");
}

std::string PicturesFolder::saveCopy(const std::string& picture, const std::string& folder,
                                     std::time_t when) {
    std::tm local{};
    if (!localtime_r(&when, &local)) return {};
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    base += std::string("reversi-") + stamp;
    // Copies within the same second share a stamp: the first has no suffix, the second gets -2,
    // and after -100 the search gives up.
    for (int n = 1; n <= 100; ++n) {
        std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".jpg";
        // O_EXCL: a file of that name, or a link planted there, is never written through.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name is worth another try; a missing folder or a denied permission
            // would fail for each number.
            if (errno == EEXIST) continue;
            return {};
        }
        bool ok = copyInto(fd, picture);
        ok = ::close(fd) == 0 && ok;
        if (ok) return path;
        // The file was created by this call, so removing the partial copy cannot delete an older
        // picture.
        std::remove(path.c_str());
        return {};
    }
    return {};
}

}  // namespace host
