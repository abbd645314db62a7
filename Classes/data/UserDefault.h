// The app's key-value store over the framework's settings. Every value is kept under a
// hashed name ("k" and eight hex digits) instead of the caller's key; integers and booleans
// are XORed with a mask derived from the key, texts and byte buffers are written in the
// store's own base64 variant. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/Base64.h"

namespace fw {
class Settings;
}

namespace my {

class UserDefault {
  public:
    static UserDefault* getInstance();
    // Also destroys the framework's settings object, dropping whatever was not flushed.
    static void destroyInstance();

    // The stored name of a key. The text belongs to a framework string released at the end
    // of the current frame: use it at once.
    const char* getKeyName(const char* key);
    // The integer XOR the key's mask; the same call masks and unmasks.
    int getMaskInteger(const char* key, int value);

    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key, int defaultValue);
    float getFloatForKey(const char* key, float defaultValue);
    double getDoubleForKey(const char* key, double defaultValue);
    // A name never written as text gives the default.
    std::string getStringForKey(const char* key, const std::string& defaultValue);
    // The default survives only a stored text that fails to decode; a name never written
    // gives an empty buffer.
    std::vector<uint8_t> getDataForKey(const char* key, const std::vector<uint8_t>& defaultValue);

    // A byte buffer written as exactly `size` bytes, as far as it still reads back.
    struct SizedData {
        enum class State {
            Absent,      // never written as a text
            Whole,       // `size` bytes, decoded as written
            Partial,     // damaged in place: `sound` tells which of the `size` bytes are known
            WrongSize,   // decodes, but to `decodedSize` bytes: not such a buffer
            Unreadable,  // does not decode, and no byte can be placed
        };
        State state = State::Absent;
        std::vector<uint8_t> bytes;
        std::vector<bool> sound;
        size_t decodedSize = 0;
        int damaged = 0;  // characters, for Partial
    };
    SizedData getDataOfSize(const char* key, size_t size);
    // The stored integer, or none when the key holds no integer.
    std::optional<int> findIntegerForKey(const char* key);

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void setDataForKey(const char* key, const std::vector<uint8_t>& value);

    // Writes the settings out; false (logged by the framework) when they could not be.
    bool flush();

    // Another process may have saved since this one last read or wrote the settings. A merge
    // step reads the file as it is now through `stored` (its getters answer from the file;
    // every setter, of either object, writes this run's settings), and `replaced` tells
    // whether the file is other than this run last read or wrote.
    using MergeStep = std::function<void(UserDefault& stored, bool replaced)>;
    // Writes the settings out after `merge`, with no other writer between the read and the
    // write.
    bool flush(const MergeStep& merge);
    // Runs `merge` when another writer changed the file since this run last read or wrote it;
    // writes nothing. True when it ran.
    bool refresh(const MergeStep& merge);

  private:
    UserDefault() = default;
    explicit UserDefault(const fw::Settings* source) : source(source) {}
    // The settings the getters read.
    const fw::Settings* reading() const;

    const fw::Settings* source = nullptr;  // none: this run's settings

    static UserDefault* m_spUserDefault;
};

}  // namespace my
