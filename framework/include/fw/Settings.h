#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace fw {

// Key-value settings of the app, kept in one file ("settings.xml") in the writable
// directory. Values are read when the settings are first used and written by flush().
//
// The file is a kept file (see KeptFile): written under a temporary name and renamed, so a
// crash or kill at any moment leaves either the old or the new file; a symbolic link is written
// through; something that is there but cannot be read (no permission, an I/O error, not a
// regular file) is left exactly as it is: the app starts from its defaults and no flush of
// this run writes over it. A file whose content is damaged (or larger than MAX_FILE_BYTES) is
// moved aside (settings.xml.broken, .broken1, ...) and reported; every entry that still reads
// whole is kept, each on its own.
//
// Other processes may write the same file. A flush first reads what the file holds now, under
// a lock that other writers of the directory honour: values this run has not changed since it
// last read or wrote the file take the stored ones (the latest change wins), and the owner of
// values that must be merged otherwise (progress that only grows) merges them in its step.
class Settings {
  public:
    // Settings are a few short entries; anything near this size is not a file of ours.
    static constexpr size_t MAX_FILE_BYTES = 1 << 20;

    // The file as it is on disk now, for a merge: `replaced` when it is not what this run last
    // read or wrote (another writer saved since).
    using MergeStep = std::function<void(const Settings& stored, bool replaced)>;

    static Settings* getInstance();
    // The settings if they were used in this run, without reading them.
    static Settings* existing();
    static void destroyInstance();

    int getInteger(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0) const;
    double getDouble(const std::string& key, double defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    void setInteger(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void remove(const std::string& key);

    // False (logged) when the file could not be written; the old file is then untouched.
    // `merge` runs under the lock after the plain values were brought up to date, and may
    // change any value before the file is written.
    bool flush(const MergeStep& merge = {});
    // Takes in what another writer saved since this run last read or wrote the file, as a
    // flush would, without writing: true (after `merge` ran) when the file had changed.
    bool refresh(const MergeStep& merge = {});
    std::string getFilePath() const { return path_; }
    // Values changed since the file was read or last written.
    bool hasUnsavedChanges() const { return unsaved_; }
    // Why the last flush failed; empty after one that succeeded.
    const std::string& getFlushError() const { return flushError_; }
    // Why the file is never written in this run; empty when it may be.
    const std::string& getReadError() const { return readError_; }

  private:
    enum class Kind { Integer, Float, Double, String };
    struct Entry {
        Kind kind;
        std::string text;  // the value as written in the file
        bool operator==(const Entry&) const = default;
    };
    using Entries = std::map<std::string, Entry>;
    // Entries read from a file's text, and what could not be read.
    struct Parsed {
        Entries entries;
        size_t dropped = 0;
        std::string problem;  // empty when the text is a whole, good file
    };

    explicit Settings(std::string path);
    void load();
    static Parsed parse(const std::string& text);
    static Parsed scanEntries(const std::string& text);
    std::string serialize() const;
    const Entry* find(const std::string& key, Kind kind) const;
    void set(const std::string& key, Kind kind, std::string text);
    void moveAside(const std::string& problem, size_t kept, size_t dropped);
    // Reads the file as it is now into `stored`; false (with `error`) when it cannot be read.
    bool readStored(Settings& stored, bool& replaced, std::string& error) const;
    // Values this run has not changed since the last read or write take the stored ones.
    void takeUnchanged(const Settings& stored);

    std::string path_;
    Entries values_;
    std::set<std::string> changed_;  // keys set or removed since the file was read or written
    std::string synced_;             // the file's text when this run last read or wrote it
    bool syncedAbsent_ = true;       // ... or that there was none
    bool unsaved_ = false;
    std::string flushError_;
    std::string readError_;
};

}  // namespace fw
