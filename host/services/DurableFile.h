// Small text files of "key=value" lines kept by the desktop services, by the rules of every
// kept file (see fw::KeptFile): only a regular file is read, without blocking and up to a
// limit; a symbolic link is written through; a write survives a crash or a kill at any moment;
// and a writer that merges reads and writes with no other writer between.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace host {

class DurableFile {
  public:
    using Values = std::map<std::string, std::string>;
    // A few short entries; anything near this size is not a file of ours.
    static constexpr size_t MAX_BYTES = 64 * 1024;

    struct Reading {
        Values values;
        // The file is there but cannot be read (not a regular file, no permission): whoever
        // owns it leaves it alone for the run. `error` says why.
        bool refused = false;
        std::string error;
    };
    // The file's values; none when it is missing. Lines without '=' are skipped; a file past
    // MAX_BYTES is read up to there, its last, cut line dropped. Damage is logged.
    static Reading load(const std::string& path);
    static Values read(const std::string& path) { return load(path).values; }
    // False when the file could not be written; the old one is then untouched.
    static bool write(const std::string& path, const Values& values);
    // Reads what the file holds now, lets `merge` change it, and writes the result, with no
    // other writer of the directory in between. False when it could not be written, or the
    // file cannot be read now (it is then left alone).
    static bool update(const std::string& path, const std::function<void(Values&)>& merge);

    // One owner's file, read once when made: a file that could not be read then is left alone
    // for the run, and a save that failed is owed until one succeeds.
    explicit DurableFile(std::string path);
    const std::string& path() const { return path_; }
    // What the file held when it was read.
    const Values& initial() const { return initial_; }
    // update() by those rules; false (logged) when nothing was written.
    bool save(const std::function<void(Values&)>& merge);
    bool owed() const { return owed_; }

  private:
    std::string path_;
    Values initial_;
    bool refused_ = false;
    bool owed_ = false;
};

}  // namespace host
