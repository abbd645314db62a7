/*
 * Works out the user's language as a lower-case code and maps that to a Language. An override
 * comes first, then the environment variables in order, where the first to yield a code wins;
 * English is the fallback.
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
    // The C and POSIX locales name no language, so "C.UTF-8", cut to "c", counts as English and
    // ends the search.
    if (code == "c" || code == "posix") return "en";
    return code;
}

}  // namespace

std::string Device::getLanguageCode() {
    if (!languageOverride().empty()) return codeOf(languageOverride());
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            std::string code = codeOf(value);
            // A value that does not begin with a letter gives an empty code and leaves the choice
            // to the next variable.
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

// Matches exactly: "pt" is found, while "PT" or "pt_BR" gives Other unless codeOf() has reduced it
// first.
Language Device::languageFromCode(const std::string& code) {
    static const struct {
        const char* code;
        Language language;
    } table[] = {{"en", Language::English},   {"ja", Language::Japanese}, {"zh", Language::Chinese},
                 {"ko", Language::Korean},    {"fr", Language::French},   {"de", Language::German},
                 {"es", Language::Spanish},   {"it", Language::Italian},  {"ru", Language::Russian},
                 {"pt", Language::Portuguese}};
    for (const auto& entry : table)
        if (code == entry.code) return entry.language;
    return Language::Other;
}

}  // namespace fw
