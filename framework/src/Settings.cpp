#include "fw/Settings.h"

#include <fcntl.h>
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

const char* kindName(int kind) {
    static const char* const names[] = {"integer", "float", "double", "string"};
    return names[kind];
}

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
    if (!*text || std::isspace(static_cast<unsigned char>(*text))) return false;
    char* end = nullptr;
    errno = 0;
    if (kind == 0) {
        long v = std::strtol(text, &end, 10);
        if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    } else {
        // Tiny values that underflow to denormals are still what was written.
        std::strtod(text, &end);
    }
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

void Settings::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

Settings::Settings(std::string path) : path_(std::move(path)) {}

void Settings::load() {
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) return;
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_file(path_.c_str());
    pugi::xml_node root = document.child("settings");
    std::string problem;
    if (!parsed)
        problem = parsed.description();
    else if (!root)
        problem = "no <settings> element";
    std::map<std::string, Entry> loaded;
    for (pugi::xml_node node : root.children()) {
        if (!problem.empty()) break;
        std::string name = node.name();
        int kind = 0;
        while (kind < 4 && name != kindName(kind)) ++kind;
        pugi::xml_attribute key = node.attribute("key"), value = node.attribute("value");
        if (kind == 4 || !key || !value) {
            problem = "unexpected entry <" + name + ">";
            break;
        }
        if (!isNumberOfKind(kind, value.value())) {
            problem = std::string("bad ") + kindName(kind) + " for '" + key.value() + "'";
            break;
        }
        loaded[key.value()] = {static_cast<Kind>(kind), value.value()};
    }
    if (problem.empty()) {
        values_ = std::move(loaded);
        return;
    }
    // Keep the broken file for whoever wants to look at it, under a name not yet taken.
    std::string aside = path_ + ".broken";
    for (int i = 1; std::filesystem::exists(aside, error); ++i)
        aside = path_ + ".broken" + std::to_string(i);
    std::filesystem::rename(path_, aside, error);
    logTagged(LogPriority::Error, "settings", "%s is unreadable (%s); moved to %s, using defaults",
              path_.c_str(), problem.c_str(), aside.c_str());
}

const Settings::Entry* Settings::find(const std::string& key, Kind kind) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == kind ? &it->second : nullptr;
}

int Settings::getInteger(const std::string& key, int defaultValue) const {
    const Entry* e = find(key, Kind::Integer);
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

void Settings::setInteger(const std::string& key, int value) {
    values_[key] = {Kind::Integer, std::to_string(value)};
}

void Settings::setFloat(const std::string& key, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));  // exact round trip
    values_[key] = {Kind::Float, text};
}

void Settings::setDouble(const std::string& key, double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    values_[key] = {Kind::Double, text};
}

void Settings::setString(const std::string& key, const std::string& value) {
    values_[key] = {Kind::String, value};
}

bool Settings::flush() {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("settings");
    for (const auto& [key, entry] : values_) {
        pugi::xml_node node = root.append_child(kindName(static_cast<int>(entry.kind)));
        node.append_attribute("key") = key.c_str();
        node.append_attribute("value") = entry.text.c_str();
    }
    std::ostringstream text;
    document.save(text, "  ");

    std::string temporary = path_ + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                    0600);  // the player's own
    if (fd < 0) {
        logTagged(LogPriority::Error, "settings", "cannot write %s: %s", temporary.c_str(),
                  std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text.str()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path_.c_str()) == 0;
    if (!ok) {
        logTagged(LogPriority::Error, "settings", "cannot save %s: %s", path_.c_str(),
                  std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectory(path_);
    return true;
}

}  // namespace fw
