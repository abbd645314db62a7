/*
 * Reads and saves small files so that a crash or a full disk leaves the earlier contents in place.
 * write follows links to the real file, fills a temporary file beside it, syncs that and renames
 * it over the target. read takes at most a given number of bytes and reports through a state and
 * an error text what went wrong. Neither of them takes the Lock, so a caller that reads, changes
 * and writes back must hold it around the whole sequence.
 */
#include "fw/KeptFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fw {
namespace {

// As many links as the system itself follows before it gives up.
constexpr int MOST_LINKS = 40;
constexpr const char* TEMPORARY_SUFFIX = ".tmp";

// "save" gives "." and "/save" gives "/", where a plain substr would give an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// write may take only part of the data or be interrupted by a signal, so the loop goes on from the
// bytes already done.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename is an entry in the directory, so the directory itself must be synced for it to last
// through a power cut. Failure is not reported: the file is already in place.
void syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A writer killed between creating its temporary file and renaming it leaves the file behind;
// the next writer of the same target clears those of processes that are gone.
void removeOrphanedTemporaries(const std::string& target) {
    namespace fs = std::filesystem;
    const std::string prefix = fs::path(target).filename().string() + ".";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(directoryOf(target), error)) {
        std::string name = entry.path().filename().string();
        size_t suffix = name.size() - std::strlen(TEMPORARY_SUFFIX);
        // The length test comes first: for a name shorter than the suffix the subtraction above
        // wraps around, and compare would throw on that position.
        if (name.size() <= prefix.size() + std::strlen(TEMPORARY_SUFFIX) ||
            name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(suffix, std::string::npos, TEMPORARY_SUFFIX) != 0)
            continue;
        std::string digits = name.substr(prefix.size(), suffix - prefix.size());
        // Nine digits at most, so the number fits a 32-bit pid_t.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        pid_t pid = static_cast<pid_t>(std::atol(digits.c_str()));
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means it is
        // gone; EPERM means it runs under another user, and its file stays.
        if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            fs::remove(entry.path(), error);
    }
}

}  // namespace

std::string KeptFile::target(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < MOST_LINKS; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        // One byte more than the link's length: a result that fills the buffer means the link grew
        // since lstat and may be cut off. Some file systems report size 0, hence the 255.
        std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return current;
        std::string link(buffer.data(), static_cast<size_t>(n));
        // A relative link counts from its own directory: "/a/b" pointing to "c" becomes "/a/c".
        current = link[0] == '/' ? link : directoryOf(current) + "/" + link;
    }
    return current;  // a loop of links: the open says so
}

std::string KeptFile::temporaryName(const std::string& target) {
    return target + "." + std::to_string(::getpid()) + TEMPORARY_SUFFIX;
}

KeptFile::Contents KeptFile::read(const std::string& path, size_t maxBytes) {
    Contents contents;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            // stat follows links and lstat does not, so a link whose target is missing is told
            // apart from no file at all.
            contents.danglingLink = ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
            return contents;
        }
        contents.state = State::Refused;
        contents.error = std::strerror(errno);
        return contents;
    }
    if (!S_ISREG(info.st_mode)) {
        contents.state = State::Refused;
        contents.error = "not a regular file";
        return contents;
    }
    // With O_NONBLOCK, a pipe put in the file's place since stat cannot hang the open; fstat then
    // refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return contents;  // gone since it was looked at
        contents.state = State::Refused;
        contents.error = std::strerror(errno);
        return contents;
    }
    // It may have been replaced between the look and the open.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        contents.state = State::Refused;
        contents.error = "not a regular file";
        return contents;
    }
    contents.state = State::Read;
    char buffer[8192];
    for (;;) {
        // With maxBytes 10000 and a first read of 8192, room is 1808 and up to 1809 bytes are
        // asked for. Getting all 1809 means too large, and the text keeps its first 10000.
        size_t room = maxBytes - contents.text.size();
        // One byte past the limit tells a file of exactly the limit from a larger one.
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room + 1));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            contents.state = State::Refused;
            contents.error = std::strerror(errno);
            contents.text.clear();
            break;
        }
        if (n == 0) break;
        if (static_cast<size_t>(n) > room) {
            contents.text.append(buffer, room);
            contents.state = State::TooLarge;
            contents.error = "larger than " + std::to_string(maxBytes) + " bytes";
            break;
        }
        contents.text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return contents;
}

bool KeptFile::write(const std::string& path, const std::string& text, std::string& error) {
    const std::string final = target(path);
    // In the target's own directory, because rename cannot cross file systems.
    const std::string temporary = temporaryName(final);
    removeOrphanedTemporaries(final);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                    0600);  // the player's own
    if (fd < 0) {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int saved = errno;
    // close stands first so that it runs even when the write has failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        ok = std::rename(temporary.c_str(), final.c_str()) == 0;
        saved = errno;
    }
    if (!ok) {
        error = "cannot save " + final + ": " + std::strerror(saved);
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(directoryOf(final));
    error.clear();
    return true;
}

KeptFile::Lock::Lock(const std::string& path) {
    // The directory is locked rather than the file, since each write replaces the file and a lock
    // on the old one would not hold off those who open the new.
    fd_ = ::open(directoryOf(target(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

KeptFile::Lock::~Lock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace fw
