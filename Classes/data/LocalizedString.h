// The user-visible texts by key, from the string table of the device language
// ("string/string_ja.plist" for Japanese, "string/string_en.plist" for any other).
#pragma once

#include <string>

#include "fw/Device.h"

namespace fw {
class Dictionary;
}

class LocalizedString {
  public:
    static LocalizedString* getInstance();
    static void destroyInstance();

    // Loads the table of the device language unless it is loaded already.
    void loadCurrentLanguage();
    // The text for the key, with every "\n" (backslash, n) turned into a line feed. It stays
    // valid while the table stays loaded; a missing key gives an empty text that lives until
    // the end of the current frame. Copy it or use it at once.
    const std::string& getValueForKey(const char* key);

  private:
    LocalizedString() = default;
    ~LocalizedString();

    fw::Dictionary* table = nullptr;  // one reference held; null until loaded or when missing
    fw::Language currentLanguage = fw::Language::Japanese;
    bool reload = true;

    static LocalizedString* s_pLocalizedString;
};
