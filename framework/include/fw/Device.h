#pragma once

#include <string>

namespace fw {

// The languages the game speaks; any other is Other (and the game speaks English to it).
enum class Language {
    English,
    Japanese,
    Other,
};

// Facts about the device the app runs on.
class Device {
  public:
    // From the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that names a language
    // ("C" and "POSIX" mean English), unless overridden (the desktop's --lang option).
    static Language getLanguage();
    // The two-letter code, e.g. "ja"; "en" when nothing is set.
    static std::string getLanguageCode();
    // An empty code removes the override.
    static void setLanguageOverride(const std::string& code);
};

}  // namespace fw
