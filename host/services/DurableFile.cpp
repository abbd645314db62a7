/*
 * Stores a map of strings as text, one entry per line. Writing builds the whole text in memory,
 * puts it in a sibling file ending in .new, and renames that over the real path only once it is
 * synced and closed. Reading splits at the first equals sign, so writing refuses a key that holds
 * one.
 */
#include "services/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace host {
namespace {

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename is a change to the directory, which needs its own sync to outlast a power cut.
// Failure is ignored, as the new file is already in place.
void syncDirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

DurableFile::Values DurableFile::read(const std::string& path) {
    Values values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        // The line a=b=c gives key a and value b=c; a repeated key keeps its last value.
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

bool DurableFile::write(const std::string& path, const Values& values) {
    std::ostringstream text;
    for (const auto& [key, value] : values) {
        // A line break inside would split the entry on reading.
        if (key.find_first_of("=\n") != std::string::npos || value.find('\n') != std::string::npos)
            return false;
        text << key << '=' << value << '\n';
    }
    std::string temporary = path + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text.str()) && ::fsync(fd) == 0;
    // The close comes first in the expression so that the descriptor is released even after a
    // failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}

}  // namespace host
