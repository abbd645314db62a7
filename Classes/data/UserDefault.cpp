/*
 * Turns a caller's key into a hashed name and, for integers, a mask, then passes the converted
 * value to or from fw::Settings. The hash feeds the mask, and the mask feeds both the name and the
 * masked integer, so the two depend on the same few lines. Texts and byte buffers pass through
 * encode and decode, while floats and doubles go in unchanged under their hashed name. Getters
 * read from the file handed to a merge step or from this run's settings, whichever reading()
 * picks; setters go to this run's settings.
 */
#include "data/UserDefault.h"

#include <cstdio>
#include <cstdlib>

#include "fw/Log.h"
#include "fw/Settings.h"
#include "fw/String.h"

namespace my {
namespace {

// value = value * multiplier + byte (bytes taken as signed), wrapping in 32 bits.
int32_t keyHash(const char* key) {
    // Unsigned arithmetic makes the wrap well defined, where signed overflow would not be. For
    // "AB" the hash goes 65, then 65 * 1000000007 + 66, which wraps to 575491081.
    uint32_t hash = 0;
    // A null key hashes like an empty one. The signed step matters for bytes from 0x80 up: 0xff
    // adds -1, not 255, whatever the platform's plain char is.
    for (const char* p = key ? key : ""; *p; ++p)
        hash = hash * static_cast<uint32_t>(KEY_HASH_MULTIPLIER) +
               static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    return static_cast<int32_t>(hash);
}

// |hash| in two's complement: the most negative value stays as it is.
uint32_t valueMask(const char* key) {
    int32_t hash = keyHash(key);
    uint32_t bits = static_cast<uint32_t>(hash);
    // Negating the unsigned bits avoids the overflow that negating the most negative int would
    // cause.
    return hash < 0 ? 0u - bits : bits;
}

// The name is derived from the mask, not the raw hash, so two keys whose hashes are equal or
// opposite share one entry. For "A" the mask is 0x41 and the name is "kbb847ee8".
std::string storedName(const char* key) {
    char name[16];
    std::snprintf(name, sizeof name, "k%08x",
                  static_cast<unsigned int>(valueMask(key) + NAME_ADDEND));
    return name;
}

// `ok` tells a failed encoding from an empty text, since both return an empty string.
std::string encode(const unsigned char* bytes, size_t length, bool* ok) {
    *ok = false;
    // The encoder takes an unsigned int length; without this test a longer buffer would be cut
    // silently by the cast.
    if (length > 0xffffffffu) return {};
    char* letters = nullptr;
    base64Encode(bytes, static_cast<unsigned int>(length), &letters);
    if (!letters) return {};
    std::string text(letters);
    std::free(letters);
    *ok = true;
    return text;
}

// Null when the text does not decode; the bytes are then unknown.
unsigned char* decode(const std::string& text, int* length) {
    *length = 0;
    if (text.size() > 0xffffffffu) return nullptr;
    unsigned char* bytes = nullptr;
    *length = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                           static_cast<unsigned int>(text.size()), &bytes);
    // The caller owns the buffer and releases it with std::free.
    return bytes;
}

}  // namespace

UserDefault* UserDefault::m_spUserDefault = nullptr;

UserDefault* UserDefault::getInstance() {
    if (!m_spUserDefault) m_spUserDefault = new UserDefault();
    return m_spUserDefault;
}

void UserDefault::destroyInstance() {
    delete m_spUserDefault;
    m_spUserDefault = nullptr;
    fw::Settings::destroyInstance();
}

const char* UserDefault::getKeyName(const char* key) {
    return fw::String::create(storedName(key))->getCString();
}

int UserDefault::getMaskInteger(const char* key, int value) {
    // XOR undoes itself: with the key "A" (mask 65) the value 1 is stored as 64, and 64 XOR 65
    // gives 1 again.
    return static_cast<int>(static_cast<uint32_t>(value) ^ valueMask(key));
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    return getIntegerForKey(key, defaultValue ? 1 : 0) != 0;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    // The default is masked before the lookup because the result is unmasked either way; an absent
    // name then yields the caller's default unchanged.
    int stored =
        reading()->getInteger(storedName(key), getMaskInteger(key, defaultValue));
    return getMaskInteger(key, stored);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    return reading()->getFloat(storedName(key), defaultValue);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    return reading()->getDouble(storedName(key), defaultValue);
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    const fw::Settings* settings = reading();
    std::string name = storedName(key);
    // A default is no stored text: decoding it would turn it into noise.
    if (!settings->hasKey(name)) return defaultValue;
    std::string stored = settings->getString(name, defaultValue);
    int length = 0;
    unsigned char* bytes = decode(stored, &length);
    // A stored text that does not decode is returned as it stands, not replaced by the default.
    if (!bytes) return stored;
    // The explicit length keeps zero bytes inside the text, which would otherwise end it early.
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    std::free(bytes);
    return text;
}

std::vector<uint8_t> UserDefault::getDataForKey(const char* key,
                                                const std::vector<uint8_t>& defaultValue) {
    std::string stored = reading()->getString(storedName(key), "");
    std::vector<uint8_t> result = defaultValue;
    int length = 0;
    unsigned char* bytes = decode(stored, &length);
    if (bytes) {
        result.assign(bytes, bytes + length);
        std::free(bytes);
    }
    return result;
}

UserDefault::SizedData UserDefault::getDataOfSize(const char* key, size_t size) {
    using State = SizedData::State;
    SizedData data;
    const fw::Settings* settings = reading();
    std::string name = storedName(key);
    std::string stored = settings->getString(name, "");
    // A name of another kind gives the default back, whichever it is.
    if (!settings->hasKey(name) || settings->getString(name, "-") != stored) return data;
    int length = 0;
    unsigned char* bytes = decode(stored, &length);
    const bool decoded = bytes != nullptr;
    if (decoded) {
        data.bytes.assign(bytes, bytes + length);
        data.decodedSize = static_cast<size_t>(length);
        std::free(bytes);
        if (data.decodedSize == size) {
            data.state = State::Whole;
            // Marking every byte as known lets a caller read `sound` the same way for Whole and
            // Partial.
            data.sound.assign(size, true);
            return data;
        }
    }
    // Characters lost or added shift every later byte; only damage in place can be undone.
    std::vector<unsigned char> inPlace;
    std::vector<bool> sound;
    int damaged = base64DecodeInPlace(stored, size, inPlace, sound);
    // Only a count above zero means a partial recovery; any other result falls through to the last
    // two states. Here the recovered bytes replace those of a decoding with the wrong length,
    // though `decodedSize` keeps that length.
    if (damaged > 0) {
        data.state = State::Partial;
        data.bytes.assign(inPlace.begin(), inPlace.end());
        data.sound = std::move(sound);
        data.damaged = damaged;
        return data;
    }
    // WrongSize still carries the decoded bytes; Unreadable leaves `bytes` empty.
    data.state = decoded ? State::WrongSize : State::Unreadable;
    return data;
}

std::optional<int> UserDefault::findIntegerForKey(const char* key) {
    // An absent name gives the default back, whichever it is.
    int a = getIntegerForKey(key, 0), b = getIntegerForKey(key, 1);
    // A stored 7 comes back as 7 from both reads, while an absent name gives 0 and 1 and so counts
    // as no integer.
    if (a != b) return std::nullopt;
    return a;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    setIntegerForKey(key, value ? 1 : 0);
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    fw::Settings::getInstance()->setInteger(storedName(key), getMaskInteger(key, value));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    fw::Settings::getInstance()->setFloat(storedName(key), value);
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    fw::Settings::getInstance()->setDouble(storedName(key), value);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    bool ok = false;
    std::string text =
        encode(reinterpret_cast<const unsigned char*>(value.data()), value.size(), &ok);
    // Without an encoding the old value stays rather than being replaced by nothing.
    if (!ok) {
        fw::log("UserDefault: cannot encode the value of %s", storedName(key).c_str());
        return;
    }
    fw::Settings::getInstance()->setString(storedName(key), text);
}

void UserDefault::setDataForKey(const char* key, const std::vector<uint8_t>& value) {
    bool ok = false;
    std::string text = encode(value.data(), value.size(), &ok);
    if (!ok) {
        fw::log("UserDefault: cannot encode the value of %s", storedName(key).c_str());
        return;
    }
    fw::Settings::getInstance()->setString(storedName(key), text);
}

bool UserDefault::flush() {
    return fw::Settings::getInstance()->flush();
}

// `source` is set only on the temporary objects built for a merge step; the shared instance leaves
// it null and reads this run's settings.
const fw::Settings* UserDefault::reading() const {
    return source ? source : fw::Settings::getInstance();
}

bool UserDefault::flush(const MergeStep& merge) {
    return fw::Settings::getInstance()->flush([&](const fw::Settings& file, bool replaced) {
        // This wrapper lives only for the one call of `merge`, so the step must not keep a
        // reference to it.
        UserDefault stored(&file);
        merge(stored, replaced);
    });
}

bool UserDefault::refresh(const MergeStep& merge) {
    return fw::Settings::getInstance()->refresh([&](const fw::Settings& file, bool replaced) {
        UserDefault stored(&file);
        merge(stored, replaced);
    });
}

}  // namespace my
