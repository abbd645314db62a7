/*
 * Holds a display name and a signed-in flag. Only the flag goes to the file; the name is worked
 * out again for each object, from the one given or from the system's account data, and passes
 * through cleanName either way. Signing in or out changes the flag first and then saves it, so the
 * flag holds for the run even if the write fails.
 */
#include "services/LocalProfile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "fw/Log.h"
#include "services/DurableFile.h"

namespace host {
namespace {

constexpr size_t kMaxNameBytes = 64;
constexpr const char* kSignedInKey = "signed_in";

// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t utf8Length(const std::string& s, size_t i) {
    // Plain char may be signed; without the cast a byte such as 0xE3 could be negative and pass
    // for ASCII.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte gives the length: 0xE3 >> 4 is 0xE, so 3 bytes. A continuation byte such as
    // 0x81 matches no case and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Must come before the loop: a sequence cut off by the end of the string would otherwise be
    // read past it.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((n == 2 && c < 0xC2) || (n == 3 && c == 0xE0 && byte(i + 1) < 0xA0) ||
        (n == 3 && c == 0xED && byte(i + 1) > 0x9F) ||
        (n == 4 &&
         (c > 0xF4 || (c == 0xF0 && byte(i + 1) < 0x90) || (c == 0xF4 && byte(i + 1) > 0x8F))))
        return 0;
    return n;
}

}  // namespace

LocalProfile::LocalProfile(std::string path, std::string name)
    : file_(std::move(path)), name_(name.empty() ? desktopUserName() : cleanName(name)) {
    // Reached when a name was given but cleaned down to nothing, such as one made of spaces.
    if (name_.empty()) name_ = "Player";
    auto signedIn = file_.initial().find(kSignedInKey);
    // Only the exact text "1" means signed in; a missing entry or another value means signed out.
    signedIn_ = signedIn != file_.initial().end() && signedIn->second == "1";
}

bool LocalProfile::signIn() {
    signedIn_ = true;
    return save();
}

bool LocalProfile::signOut() {
    signedIn_ = false;
    return save();
}

bool LocalProfile::save() {
    // The latest change wins; whatever else another window keeps there stays.
    bool written = file_.save([&](DurableFile::Values& values) {
        values[kSignedInKey] = signedIn_ ? "1" : "0";
    });
    if (!written)
        fw::logTagged(fw::LogPriority::Warning, "host", "cannot write the profile to %s",
                      file_.path().c_str());
    return written;
}

bool LocalProfile::saveIfOwed() {
    return !file_.owed() || save();
}

std::string LocalProfile::cleanName(const std::string& raw) {
    std::string name;
    for (size_t i = 0; i < raw.size();) {
        size_t n = utf8Length(raw, i);
        // Not UTF-8 at all: the text cannot be trusted to mean anything.
        if (n == 0) return {};
        bool control = n == 1 && (static_cast<unsigned char>(raw[i]) < 0x20 || raw[i] == 0x7F);
        if (!control) {
            // Whole sequences are added or none: with 63 bytes held, a 3-byte character ends the
            // name at 63 rather than being split.
            if (name.size() + n > kMaxNameBytes) break;
            name.append(raw, i, n);
        }
        i += n;
    }
    size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // For "  Ann " first is 2 and the last non-space is 4, so 3 bytes are kept. Trimming follows
    // the cut, so leading spaces count toward the limit.
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string LocalProfile::desktopUserName() {
    std::vector<std::string> candidates;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to tell. The strings of the entry point into this
    // buffer, so it must live until they are copied.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error: the call returns 0 and leaves found null, so both are
    // tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        // The full name is the first of the comma-separated fields.
        std::string gecos = found->pw_gecos ? found->pw_gecos : "";
        candidates.push_back(gecos.substr(0, gecos.find(',')));
        candidates.push_back(found->pw_name ? found->pw_name : "");
    }
    if (const char* user = std::getenv("USER")) candidates.push_back(user);
    for (const std::string& candidate : candidates) {
        std::string name = cleanName(candidate);
        if (!name.empty()) return name;
    }
    return "Player";
}

}  // namespace host
