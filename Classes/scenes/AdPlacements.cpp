/*
 * Reads the icon and interstitial placements from a dictionary file and checks their form before
 * accepting them. load fills temporaries through readPair and assigns the members only when both
 * lists are good, so a failed load leaves the former placements whole.
 */
#include "scenes/AdPlacements.h"

#include <algorithm>
#include <cctype>

#include "fw/Dictionary.h"
#include "fw/Files.h"
#include "fw/Log.h"

namespace {

constexpr const char* kLogTag = "ads";

// Both placements of a list, or false.
bool readPair(const fw::Dictionary& table, const char* list, std::array<AdPlacement, 2>& out) {
    const fw::Value* entries = table.find(list);
    // The type is tested before asArray is used, and the size must match exactly: one entry or
    // three is refused just like none.
    if (!entries || entries->getType() != fw::Value::Type::Array ||
        entries->asArray().size() != out.size()) {
        fw::logTagged(fw::LogPriority::Error, kLogTag, "%s: two placements expected", list);
        return false;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        const fw::Value& entry = entries->asArray()[i];
        const fw::Value* key = entry.find("api_key");
        const fw::Value* spot = entry.find("spot_id");
        if (!key || key->getType() != fw::Value::Type::String ||
            !AdPlacements::isApiKey(key->asString()) || !spot ||
            !AdPlacements::isSpotId(spot->asString())) {
            // The values themselves stay out of the log.
            fw::logTagged(fw::LogPriority::Error, kLogTag, "%s %zu: malformed placement", list,
                          i + 1);
            return false;
        }
        // May already have filled the first slot when the second entry turns out malformed, so
        // callers must discard out after a false.
        out[i] = {key->asString(), spot->asString()};
    }
    return true;
}

}  // namespace

bool AdPlacements::isApiKey(const std::string& text) {
    // Both letter cases pass. The character is taken as unsigned because isxdigit is undefined for
    // negative values, which a plain char can hold.
    return text.size() == 40 && std::all_of(text.begin(), text.end(),
                                            [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool AdPlacements::isSpotId(const std::string& text) {
    // The empty test is needed because all_of is true for an empty range. Signs and spaces fail,
    // so "12" passes and "-12" does not.
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool AdPlacements::load(const std::string& file) {
    std::string path = fw::Files::getInstance()->fullPath(file);
    // An empty path skips the read and shares the error below with a file that gives no table.
    fw::Dictionary* table = path.empty() ? nullptr : fw::Dictionary::load(path);
    if (!table) {
        fw::logTagged(fw::LogPriority::Error, kLogTag, "%s: no ad placements", file.c_str());
        return false;
    }
    // Holds a reference while the entries are read; the release below balances it on success and
    // failure alike. The placements are string copies, so they outlive the table.
    table->retain();
    std::array<AdPlacement, 2> readIcons, readInterstitials;
    // A bad icon list ends the check at once, so the interstitial list is then neither read nor
    // logged.
    bool ok =
        readPair(*table, "icon", readIcons) && readPair(*table, "interstitial", readInterstitials);
    table->release();
    if (!ok) return false;
    icons = readIcons;
    interstitials = readInterstitials;
    return true;
}
