#pragma once

#include <cstddef>
#include <string>

namespace fw {

// The small files an app keeps in its writable directory (settings, scores, a profile), read
// and written by one set of rules:
// - Only a regular file is read, opened without blocking: a FIFO or a device in its place would
//   wait or never end. Something that cannot be read is refused, and its owner then leaves it
//   alone for the run.
// - A file larger than its owner's limit is damage: only the first `maxBytes` are read.
// - Symbolic links are followed, for reading and for writing: a write replaces the link's
//   target, never the link.
// - A write goes to a temporary file of this writer's own beside the target, is synced and
//   renamed over it, so a crash or a kill at any moment leaves the old file or the new one.
// - Writers that read, merge and write hold a Lock on the target's directory around all three,
//   so that two processes sharing one directory never write over each other's progress.
class KeptFile {
  public:
    enum class State {
        Read,      // `text` is the whole file
        Absent,    // no file (or a link to none): `text` is empty
        TooLarge,  // `text` is its first `maxBytes`
        Refused,   // not a regular file, or unreadable: `error` says why
    };
    struct Contents {
        State state = State::Absent;
        std::string text;
        std::string error;
        bool danglingLink = false;  // absent behind a symbolic link
    };

    static Contents read(const std::string& path, size_t maxBytes);
    // False with `error` set when the file could not be written; the old one is then untouched.
    static bool write(const std::string& path, const std::string& text, std::string& error);
    // Where a write to `path` lands: its symbolic links followed to the last one's target.
    static std::string target(const std::string& path);
    // The temporary name this process writes `target` under before the rename.
    static std::string temporaryName(const std::string& target);

    // An exclusive advisory lock on the directory of `path`'s target, held until destroyed.
    // Without one (a file system that has none) the writer goes on unlocked.
    class Lock {
      public:
        explicit Lock(const std::string& path);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        int fd_ = -1;
    };
};

}  // namespace fw
