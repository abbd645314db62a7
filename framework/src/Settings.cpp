/*
 * Holds typed settings in memory and stores them as an XML file in the writable directory. Each
 * value is kept as text with its kind; setters format it and getters parse it. load runs when the
 * instance is created and salvages what it can, while flush writes the whole map out through a
 * temporary file. A setter only marks unsaved_, so a change reaches the disk with the next flush.
 * If load could not read an existing file, readError_ stays set and flush refuses to write.
 */
#include "fw/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "fw/Files.h"
#include "fw/Log.h"

namespace fw {
namespace {

Settings*& instance() {
    static Settings* p = nullptr;
    return p;
}

// The order must match the Kind enum: load casts an index into this table to Kind, and flush casts
// it back. Valid input is 0 to 3.
const char* kindName(int kind) {
    static const char* const names[] = {"integer", "float", "double", "string"};
    return names[kind];
}

// write may accept only part of the data, so the loop goes on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, or the loop could spin for ever.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename survives a power cut only once the directory itself is synced. Errors are ignored,
// because by then the file has already been replaced.
void syncDirectory(const std::string& file) {
    std::string directory = std::filesystem::path(file).parent_path().string();
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// What flush() writes for each kind reads back whole; anything else means damage.
bool isNumberOfKind(int kind, const char* text) {
    if (kind == 3) return true;
    // strtol and strtod skip leading spaces, and empty text would pass the end check below, so
    // both are refused here.
    if (!*text || std::isspace(static_cast<unsigned char>(*text))) return false;
    char* end = nullptr;
    errno = 0;
    if (kind == 0) {
        // long may be wider than int: 3000000000 can parse without ERANGE and still not fit.
        long v = std::strtol(text, &end, 10);
        if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    } else {
        // Tiny values that underflow to denormals are still what was written.
        std::strtod(text, &end);
    }
    // The number must use up the whole text; "12x" stops at the x and is refused.
    return *end == '\0';
}

}  // namespace

Settings* Settings::getInstance() {
    if (!instance()) {
        instance() = new Settings(Files::getInstance()->getWritableDir() + "settings.xml");
        instance()->load();
    }
    return instance();
}

// Gives null when no instance exists, where getInstance would create one and read the file.
Settings* Settings::existing() {
    return instance();
}

void Settings::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

Settings::Settings(std::string path) : path_(std::move(path)) {}

// There are three outcomes: true with content, true with absent set when there is no file, and
// false with readError_ set. Only the last blocks later saves.
bool Settings::readFile(std::string& content, bool& absent) {
    absent = false;
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        absent = errno == ENOENT;
        if (!absent) readError_ = std::strerror(errno);
        return absent;
    }
    // A FIFO or a device would block or never end; only a plain file is ours.
    if (!S_ISREG(info.st_mode)) {
        readError_ = "not a regular file";
        return false;
    }
    // O_NONBLOCK keeps the open from hanging if a FIFO took the file's place after the check
    // above.
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        absent = errno == ENOENT;  // gone since it was looked at
        if (!absent) readError_ = std::strerror(errno);
        return absent;
    }
    // It may have been replaced between the look and the open.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        readError_ = "not a regular file";
        ::close(fd);
        return false;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            readError_ = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

void Settings::load() {
    std::string content;
    bool absent = false;
    if (!readFile(content, absent)) {
        logTagged(LogPriority::Error, "settings",
                  "cannot read %s: %s; it is left as it is, this run starts from the defaults "
                  "and saves nothing over it",
                  path_.c_str(), readError_.c_str());
        return;
    }
    if (absent) return;
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size());
    pugi::xml_node root = document.child("settings");
    std::string problem;
    if (!parsed)
        problem = parsed.description();
    else if (!root)
        problem = "no <settings> element";
    if (!problem.empty()) {
        moveAside(problem, 0, 0);
        return;
    }
    // One damaged entry says nothing about the others: they are kept.
    std::map<std::string, Entry> loaded;
    size_t dropped = 0;
    for (pugi::xml_node node : root.children()) {
        std::string name = node.name();
        // Ends at 4 when no name matches; the bound is tested first, so kindName is never asked
        // for index 4.
        int kind = 0;
        while (kind < 4 && name != kindName(kind)) ++kind;
        pugi::xml_attribute key = node.attribute("key"), value = node.attribute("value");
        std::string damage;
        if (kind == 4 || !key || !value)
            damage = "unexpected entry <" + name + ">";
        else if (!isNumberOfKind(kind, value.value()))
            damage = std::string("bad ") + kindName(kind) + " for '" + key.value() + "'";
        if (damage.empty()) {
            // If a key occurs twice, the later entry wins.
            loaded[key.value()] = {static_cast<Kind>(kind), value.value()};
            continue;
        }
        ++dropped;
        if (!problem.empty()) problem += ", ";
        problem += damage;
    }
    // This must come before moveAside, which flushes values_ to write the kept entries back.
    values_ = std::move(loaded);
    if (dropped > 0) moveAside(problem, values_.size(), dropped);
}

void Settings::moveAside(const std::string& problem, size_t kept, size_t dropped) {
    // Keep the broken file for whoever wants to look at it, under a name not yet taken.
    std::error_code error;
    std::string aside = path_ + ".broken";
    // Tries settings.xml.broken, then .broken1, .broken2 and so on. An error while checking also
    // ends the search.
    for (int i = 1; std::filesystem::exists(aside, error); ++i)
        aside = path_ + ".broken" + std::to_string(i);
    std::filesystem::rename(path_, aside, error);
    if (kept == 0) {
        logTagged(LogPriority::Error, "settings",
                  "%s is unreadable (%s); moved to %s, using defaults", path_.c_str(),
                  problem.c_str(), aside.c_str());
        return;
    }
    // What was kept goes back at once, so that a kill before the next save cannot lose it.
    unsaved_ = true;
    // If the rename failed, the damaged file is still in place, and flushing now would overwrite
    // the only copy. unsaved_ then stays true.
    bool written = !error && flush();
    logTagged(LogPriority::Error, "settings",
              "%s is damaged (%s); moved to %s, dropped %zu entries, kept %zu%s", path_.c_str(),
              problem.c_str(), aside.c_str(), dropped, kept,
              written ? "" : " (not written back yet)");
}

// An entry of another kind counts as missing: a key stored by setFloat makes getInteger return its
// default.
const Settings::Entry* Settings::find(const std::string& key, Kind kind) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == kind ? &it->second : nullptr;
}

int Settings::getInteger(const std::string& key, int defaultValue) const {
    const Entry* e = find(key, Kind::Integer);
    // The text needs no check here: it was written by setInteger or passed isNumberOfKind in load.
    return e ? static_cast<int>(std::strtol(e->text.c_str(), nullptr, 10)) : defaultValue;
}

float Settings::getFloat(const std::string& key, float defaultValue) const {
    const Entry* e = find(key, Kind::Float);
    return e ? std::strtof(e->text.c_str(), nullptr) : defaultValue;
}

double Settings::getDouble(const std::string& key, double defaultValue) const {
    const Entry* e = find(key, Kind::Double);
    return e ? std::strtod(e->text.c_str(), nullptr) : defaultValue;
}

std::string Settings::getString(const std::string& key, const std::string& defaultValue) const {
    const Entry* e = find(key, Kind::String);
    return e ? e->text : defaultValue;
}

void Settings::set(const std::string& key, Kind kind, std::string text) {
    auto it = values_.find(key);
    // Setting the same value again leaves unsaved_ alone. The same text under a different kind is
    // a change and replaces the entry.
    if (it != values_.end() && it->second.kind == kind && it->second.text == text) return;
    unsaved_ = true;
    values_[key] = {kind, std::move(text)};
}

void Settings::setInteger(const std::string& key, int value) {
    set(key, Kind::Integer, std::to_string(value));
}

void Settings::setFloat(const std::string& key, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));  // exact round trip
    set(key, Kind::Float, text);
}

void Settings::setDouble(const std::string& key, double value) {
    char text[40];
    // 17 significant digits bring any finite double back exactly; 0.1 is stored as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    set(key, Kind::Double, text);
}

void Settings::setString(const std::string& key, const std::string& value) {
    set(key, Kind::String, value);
}

bool Settings::flush() {
    if (!readError_.empty()) {
        flushError_ =
            path_ + " could not be read at start (" + readError_ + ") and is left as it is";
        logTagged(LogPriority::Error, "settings", "not saved: %s", flushError_.c_str());
        return false;
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("settings");
    for (const auto& [key, entry] : values_) {
        pugi::xml_node node = root.append_child(kindName(static_cast<int>(entry.kind)));
        node.append_attribute("key") = key.c_str();
        node.append_attribute("value") = entry.text.c_str();
    }
    std::ostringstream text;
    document.save(text, "  ");

    // The temporary file sits beside the real one, so the rename stays within one file system and
    // replaces the old file in a single step. A crash leaves either the old settings or the new
    // ones, never half a file.
    std::string temporary = path_ + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                    0600);  // the player's own
    if (fd < 0) {
        flushError_ = "cannot write " + temporary + ": " + std::strerror(errno);
        logTagged(LogPriority::Error, "settings", "%s", flushError_.c_str());
        return false;
    }
    // The data must be on disk before the rename, or a power cut could leave the new name on an
    // incomplete file.
    bool ok = writeAll(fd, text.str()) && ::fsync(fd) == 0;
    // close stands first so that it runs even when writing has failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path_.c_str()) == 0;
    if (!ok) {
        flushError_ = "cannot save " + path_ + ": " + std::strerror(errno);
        logTagged(LogPriority::Error, "settings", "%s", flushError_.c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(path_);
    // Cleared only after success, so that a failed save can be tried again.
    unsaved_ = false;
    flushError_.clear();
    return true;
}

}  // namespace fw
