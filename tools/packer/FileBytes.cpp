/*
 * Reads a file into memory chunk by chunk and turns read failures into one line of text; writing
 * truncates the target and sends the bytes in one call. In readFileBytes the descriptor has a
 * scoped owner, so the error returns need no closing code of their own. Its loop ends at end of
 * file, on an error or past the limit.
 */
#include "FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

constexpr std::size_t READ_CHUNK = 1 << 16;

FileBytes failure(const std::string& path, const std::string& reason) {
    return {std::nullopt, "cannot read " + path + ": " + reason};
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// POSIX calls rather than a stream: a stream on a directory opens, then throws on reading,
// and its errors carry no reason.
FileBytes readFileBytes(const std::string& path, std::size_t limit) {
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return failure(path, std::strerror(errno));
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) return failure(path, std::strerror(errno));
    if (S_ISDIR(status.st_mode)) return failure(path, "is a directory");
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + READ_CHUNK);
        const ssize_t n = ::read(file.fd, bytes.data() + at, READ_CHUNK);
        // A signal that arrived before any data is not a failure: the chunk just added is taken
        // off again and the read repeated.
        if (n < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (n < 0) return failure(path, std::strerror(errno));
        bytes.resize(at + static_cast<std::size_t>(n));
        // Tested after each chunk, so an oversized file is given up within one chunk of the limit
        // instead of being read to its end.
        if (bytes.size() > limit)
            return failure(path, "longer than " + std::to_string(limit) + " bytes");
        if (n == 0) break;
    }
    if (bytes.empty()) return failure(path, "is empty");
    return {std::move(bytes), {}};
}

bool writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
