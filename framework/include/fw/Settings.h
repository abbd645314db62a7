#pragma once

#include <map>
#include <string>

namespace fw {

// Key-value settings of the app, kept in one file ("settings.xml") in the writable
// directory. Values are read when the settings are first used and written by flush().
//
// A flush writes a temporary file, syncs it and renames it over the old one, so a crash or
// kill at any moment leaves either the old or the new file. A file that cannot be read is
// moved aside (settings.xml.broken, .broken1, ...), reported, and the app starts from its
// defaults.
class Settings {
  public:
    static Settings* getInstance();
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
    void remove(const std::string& key) { values_.erase(key); }

    // False (logged) when the file could not be written; the old file is then untouched.
    bool flush();
    std::string getFilePath() const { return path_; }

  private:
    enum class Kind { Integer, Float, Double, String };
    struct Entry {
        Kind kind;
        std::string text;  // the value as written in the file
    };

    explicit Settings(std::string path);
    void load();
    const Entry* find(const std::string& key, Kind kind) const;

    std::string path_;
    std::map<std::string, Entry> values_;
};

}  // namespace fw
