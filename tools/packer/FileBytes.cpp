/*
 * Reads regular files whole, up to a byte limit, and replaces files on disk in one step. Both
 * readers go through readWhole, which opens the path with RegularFile, appends chunks to the
 * caller's buffer and returns a reason text, empty meaning success. Writing goes through
 * replaceFileWhole, which looks at what the path names and then either renames a finished
 * temporary file over it or writes straight into it.
 */
#include "FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::size_t READ_CHUNK = 1 << 16;

std::string cannotRead(const std::string& path, const std::string& reason) {
    return "cannot read " + path + ": " + reason;
}

// What the descriptor is when it is not a regular file.
std::string notRegular(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    const char* kind = S_ISFIFO(mode)  ? "a FIFO"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                                        : nullptr;
    return kind ? std::string("is ") + kind + ", not a regular file" : "is not a regular file";
}

// The whole file into `out`; the error, or empty when read.
template <class Buffer>
std::string readWhole(const std::string& path, std::size_t limit, Buffer& out) {
    const RegularFile file(path);
    if (!file) return file.error();
    const std::string tooLong = cannotRead(path, "longer than " + std::to_string(limit) + " bytes");
    if (file.size() > limit) return tooLong;
    // The size is at most `limit` here, so the cast cannot truncate it. It serves only as a hint:
    // the loop reads until read() returns 0, so a file that shrank or grew since the open is still
    // read to its actual end.
    out.reserve(static_cast<std::size_t>(file.size()));
    char chunk[READ_CHUNK];
    for (;;) {
        // One byte past the limit is enough to tell a file that grew beyond it.
        const std::size_t room = limit - out.size();
        // With a limit of 100 and 100 bytes held, room is 0 and one byte is asked for: getting
        // none means the file ends exactly at the limit, getting one means it is too long. The
        // comparison comes first, so room + 1 is computed only for a small room and cannot
        // overflow.
        const std::size_t want = room < sizeof chunk ? room + 1 : sizeof chunk;
        const ssize_t n = ::read(file.descriptor(), chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return cannotRead(path, std::strerror(errno));
        if (n == 0) return {};
        if (static_cast<std::size_t>(n) > room) return tooLong;
        out.insert(out.end(), chunk, chunk + n);
    }
}

}  // namespace

// O_NONBLOCK keeps the open itself from waiting (for a FIFO's writer, a device's carrier);
// regular files ignore it, and it is cleared once the descriptor is known to be one.
RegularFile::RegularFile(const std::string& path) : path_(path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error_ = cannotRead(path, std::strerror(errno));
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error_ = cannotRead(path, std::strerror(errno));
    } else if (!S_ISREG(status.st_mode)) {
        error_ = cannotRead(path, notRegular(status.st_mode));
    } else if (const int flags = ::fcntl(fd, F_GETFL);
               flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error_ = cannotRead(path, std::strerror(errno));
    }
    // fd_ is still -1 at this point and the destructor would not close a refused descriptor, so it
    // is closed by hand.
    if (!error_.empty()) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(status.st_size);
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

FileBytes readFileBytes(const std::string& path, std::size_t limit) {
    std::vector<std::uint8_t> bytes;
    std::string error = readWhole(path, limit, bytes);
    if (error.empty() && bytes.empty()) error = cannotRead(path, "is empty");
    if (!error.empty()) return {std::nullopt, std::move(error)};
    return {std::move(bytes), {}};
}

FileText readFileText(const std::string& path, std::size_t limit) {
    std::string text;
    std::string error = readWhole(path, limit, text);
    if (!error.empty()) return {std::nullopt, std::move(error)};
    return {std::move(text), {}};
}

bool replaceFileWhole(const std::string& path, std::string_view bytes) {
    std::error_code error;
    std::filesystem::path target = path;
    // rename() replaces a link itself, not what it points to, so the link is resolved first and
    // the temporary file is made beside the resolved path.
    if (std::filesystem::is_symlink(path, error)) {
        target = std::filesystem::weakly_canonical(path, error);
        if (error) return false;
    }
    struct stat status {};
    // When stat() fails, for instance because nothing exists there yet, control falls through to
    // the temporary file.
    if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) return false;
        // Not blocking: a FIFO that nobody reads is an error, not a hang.
        const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = true;
        // write() may take only part of the bytes, so `done` advances by what it took. A result of
        // 0 counts as a failure, which keeps the loop from spinning.
        for (std::size_t done = 0; ok && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<std::size_t>(n);
        }
        // close() stands first so that it runs even after a failed write.
        return ::close(fd) == 0 && ok;
    }
    const std::string temporary = target.string() + ".part";
    bool ok;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        ok = static_cast<bool>(out);
    }
    // The stream is closed by now, and a failed write never reaches the rename, which leaves the
    // old file as it was.
    ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

bool writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    return replaceFileWhole(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
