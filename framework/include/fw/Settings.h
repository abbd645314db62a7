#pragma once

#include <map>
#include <string>

namespace fw {

// Key-value settings of the app, kept in one file ("settings.xml") in the writable
// directory. Values are read when the settings are first used and written by flush().
//
// A flush writes a temporary file, syncs it and renames it over the old one, so a crash or
// kill at any moment leaves either the old or the new file. A file whose content is damaged
// is moved aside (settings.xml.broken, .broken1, ...) and reported; its entries that still
// read whole are kept. A file that is there but cannot be read (no permission, an I/O error,
// not a regular file) is left exactly as it is: the app starts from its defaults and no flush
// of this run writes over it.
class Settings {
  public:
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
    void remove(const std::string& key) { unsaved_ |= values_.erase(key) != 0; }

    // False (logged) when the file could not be written; the old file is then untouched.
    bool flush();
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
    };

    explicit Settings(std::string path);
    void load();
    const Entry* find(const std::string& key, Kind kind) const;
    void set(const std::string& key, Kind kind, std::string text);
    // Reads the whole file, or says why it cannot; a missing file reads as absent.
    bool readFile(std::string& content, bool& absent);
    void moveAside(const std::string& problem, size_t kept, size_t dropped);

    std::string path_;
    std::map<std::string, Entry> values_;
    bool unsaved_ = false;
    std::string flushError_;
    std::string readError_;
};

}  // namespace fw
