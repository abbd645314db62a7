/*
 * Works out the user's language from an override or the environment, reduces it to a lowercase
 * code and maps that to a Language value. The override lives in one static string that is read
 * afresh on each call, so a change takes effect at once.
 */
#include "fw/Device.h"

#include <cctype>
#include <cstdlib>

namespace fw {
namespace {

std::string& languageOverride() {
    static std::string code;
    return code;
}

// "ja_JP.UTF-8" -> "ja"; "en:de" (LANGUAGE lists several) -> "en".
std::string codeOf(std::string value) {
    value = value.substr(0, value.find(':'));
    size_t end = 0;
    while (end < value.size() && std::isalpha(static_cast<unsigned char>(value[end]))) ++end;
    std::string code = value.substr(0, end);
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "C.UTF-8" stops at the dot, becomes "c" and so counts as English.
    if (code == "c" || code == "posix") return "en";
    return code;
}

Language languageFromCode(const std::string& code) {
    if (code == "en") return Language::English;
    if (code == "ja") return Language::Japanese;
    return Language::Other;
}

}  // namespace

std::string Device::getLanguageCode() {
    if (!languageOverride().empty()) return codeOf(languageOverride());
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            std::string code = codeOf(value);
            // A value that starts with no letter, such as ":de", gives an empty code, and the next
            // variable is tried.
            if (!code.empty()) return code;
        }
    }
    return "en";
}

Language Device::getLanguage() {
    return languageFromCode(getLanguageCode());
}

void Device::setLanguageOverride(const std::string& code) {
    languageOverride() = code;
}

}  // namespace fw
