// File reading and writing for the command-line programs. Every file they read is opened
// without blocking (a FIFO with no writer would hold a blocking open forever) and must be a
// regular file, which is checked on the open descriptor, so a path swapped after a check
// cannot slip through. A file that cannot be used is reported the same way by every tool:
// "cannot read PATH: reason".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The evaluation data file (title.ccz, 1.7 MB as shipped; the largest model packs to a few MB
// more), as the engine tool and the training tools read it.
constexpr std::size_t MAX_DATA_FILE_BYTES = std::size_t{32} << 20;

// A regular file open for reading, closed with this object. When there is no descriptor,
// error() says why: missing, unreadable, a directory, a FIFO, a device...
class RegularFile {
  public:
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    std::uint64_t size() const { return size_; }  // at the open
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

  private:
    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::string error_;
};

struct FileBytes {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string error;  // "cannot read PATH: reason" when there are no bytes

    explicit operator bool() const { return bytes.has_value(); }
};

struct FileText {
    std::optional<std::string> text;
    std::string error;  // "cannot read PATH: reason" when there is no text

    explicit operator bool() const { return text.has_value(); }
};

// The whole file; missing, unreadable, not a regular file, empty or longer than `limit` bytes
// is an error that names the path and the reason. A file over the limit is refused by its size
// before anything is read, and one that grows past it while being read is refused too.
FileBytes readFileBytes(const std::string& path, std::size_t limit);
// The same for a text of lines, where an empty file is a text of no lines.
FileText readFileText(const std::string& path, std::size_t limit);

// Writes the bytes whole or not at all: into a temporary file beside the path (PATH.part),
// which then takes the path's place, so that a reader, or a run that resumes, never finds half
// a file. A symbolic link is written through to its target. A path that names something other
// than a regular file or a directory (a device such as /dev/null, a FIFO with a reader) is
// written straight into: renaming over it would put a plain file in its place. False when
// anything fails, and then no temporary file is left.
bool replaceFileWhole(const std::string& path, std::string_view bytes);
bool writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
