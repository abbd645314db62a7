/*
 * Looks texts up in a table chosen by the device language. Lookups check the language first, so a
 * change of language swaps the table at the next getValueForKey() call, and texts handed out
 * earlier by reference may then be gone.
 */
#include "data/LocalizedString.h"

#include "fw/Dictionary.h"
#include "fw/Files.h"
#include "fw/String.h"

LocalizedString* LocalizedString::s_pLocalizedString = nullptr;

LocalizedString* LocalizedString::getInstance() {
    if (!s_pLocalizedString) s_pLocalizedString = new LocalizedString();
    return s_pLocalizedString;
}

void LocalizedString::destroyInstance() {
    delete s_pLocalizedString;
    s_pLocalizedString = nullptr;
}

LocalizedString::~LocalizedString() {
    if (table) table->release();
}

void LocalizedString::loadCurrentLanguage() {
    fw::Language language = fw::Device::getLanguage();
    if (language == currentLanguage && !reload) return;
    currentLanguage = language;
    // Cleared before loading, so a missing or broken file is not tried again until the language
    // changes.
    reload = false;
    if (table) {
        table->release();
        table = nullptr;
    }
    const char* file =
        language == fw::Language::Japanese ? "string/string_ja.plist" : "string/string_en.plist";
    std::string path = fw::Files::getInstance()->fullPath(file);
    // A missing or broken table leaves every text empty (the framework logs why).
    if (path.empty()) return;
    table = fw::Dictionary::load(path);
    // This reference is what the release() calls on reload and in the destructor give back.
    if (table) table->retain();
}

const std::string& LocalizedString::getValueForKey(const char* key) {
    loadCurrentLanguage();
    std::string* text = table && key ? table->findString(key) : nullptr;
    if (!text) return fw::String::create("")->str();
    // Converted in the table itself, so each entry is converted once per load.
    for (size_t at = text->find("\\n"); at != std::string::npos; at = text->find("\\n", at + 1)) {
        (*text)[at] = '\n';
        // The backslash became the line feed, so the "n" behind it goes: four characters a, \, n,
        // b become three.
        text->erase(at + 1, 1);
    }
    return *text;
}
