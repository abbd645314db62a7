/*
 * Keeps typed settings in memory as text and stores them in one XML file that other processes may
 * also write. load() fills the values, salvaging what it can from a damaged file and moving that
 * file aside. Getters parse the text on demand; setters only mark keys as changed. refresh() and
 * flush() compare the file with the text last synced and take foreign changes for keys this run
 * left alone; flush() then writes the whole. After a refused first read, both leave the file
 * alone.
 */
#include "fw/Settings.h"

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
#include "fw/KeptFile.h"
#include "fw/Log.h"

namespace fw {
namespace {

Settings*& instance() {
    static Settings* p = nullptr;
    return p;
}

// These are the element names in the file, indexed by the numeric value of Kind, so their order
// must match that enum. Reordering one alone would give stored entries another kind.
const char* kindName(int kind) {
    static const char* const names[] = {"integer", "float", "double", "string"};
    return names[kind];
}

// What flush() writes for each kind reads back whole; anything else means damage.
bool isNumberOfKind(int kind, const char* text) {
    if (kind == 3) return true;
    // strtol and strtod skip leading space and leave an empty text at its terminator, so both
    // cases would pass the end check below.
    if (!*text || std::isspace(static_cast<unsigned char>(*text))) return false;
    char* end = nullptr;
    errno = 0;
    if (kind == 0) {
        long v = std::strtol(text, &end, 10);
        // Where long has 64 bits, "2147483648" parses without ERANGE, and only the range test
        // rejects it.
        if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    } else {
        // Tiny values that underflow to denormals are still what was written.
        std::strtod(text, &end);
    }
    // The whole text must be used up: "12x" stops at the x and fails.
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

Settings* Settings::existing() {
    return instance();
}

void Settings::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

Settings::Settings(std::string path) : path_(std::move(path)) {}

void Settings::load() {
    KeptFile::Contents file = KeptFile::read(path_, MAX_FILE_BYTES);
    switch (file.state) {
        case KeptFile::State::Refused:
            // The stored error is what later makes refresh() and flush() decline, so a file that
            // could not be read is not overwritten with defaults.
            readError_ = file.error;
            logTagged(LogPriority::Error, "settings",
                      "cannot read %s: %s; it is left as it is, this run starts from the "
                      "defaults and saves nothing over it",
                      path_.c_str(), readError_.c_str());
            return;
        case KeptFile::State::Absent:
            if (file.danglingLink)
                logTagged(LogPriority::Warning, "settings",
                          "%s is a symbolic link to %s, which is missing: starting from the "
                          "defaults, and saving there",
                          path_.c_str(), KeptFile::target(path_).c_str());
            return;
        case KeptFile::State::Read:
        case KeptFile::State::TooLarge:
            break;
    }
    Parsed parsed = parse(file.text);
    if (file.state == KeptFile::State::TooLarge)
        parsed.problem = file.error + (parsed.problem.empty() ? "" : ", " + parsed.problem);
    // The values and the synced text are set before moveAside(), which reads values_ and may write
    // them back through flush().
    values_ = std::move(parsed.entries);
    synced_ = file.text;
    syncedAbsent_ = false;
    if (!parsed.problem.empty()) moveAside(parsed.problem, values_.size(), parsed.dropped);
}

namespace {

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '-' ||
           c == '.';
}

// Writes a code point as one to four UTF-8 bytes: 0xE9 becomes C3 A9, 0x20AC becomes E2 82 AC. The
// caller keeps the code within 0x10FFFF.
void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// An attribute value's character and entity references; false on one that is not XML.
bool unescape(const std::string& raw, std::string& out) {
    static const struct {
        const char* name;
        char c;
    } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        size_t semicolon = raw.find(';', i);
        if (semicolon == std::string::npos) return false;
        std::string name = raw.substr(i + 1, semicolon - i - 1);
        i = semicolon;
        // "#x41" leaves the digits "41", read in base 16 as 65, the letter A. A lone "#" falls
        // through to the names and is rejected there.
        if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x';
            std::string digits = name.substr(hex ? 2 : 1);
            if (digits.empty() ||
                digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                    std::string::npos ||
                digits.size() > 8)
                return false;
            // At most eight digits get here, so the value fits even a 32-bit unsigned long:
            // FFFFFFFF at the most.
            unsigned long code = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
            if (code == 0 || code > 0x10FFFF) return false;
            appendUtf8(out, code);
            continue;
        }
        bool known = false;
        for (const auto& n : named)
            if (name == n.name) {
                out += n.c;
                known = true;
            }
        if (!known) return false;
    }
    return true;
}

// Stands for a NUL found inside a text value: outside every alphabet a value is written in,
// so whoever decodes the value sees one damaged character in its place.
constexpr char DAMAGED_CHARACTER = '?';

}  // namespace

// Reads the text with the XML parser first and falls back to scanEntries() when that fails.
// `problem` stays empty only when every entry was good; a bad entry is dropped and described, and
// the rest are kept.
Settings::Parsed Settings::parse(const std::string& text) {
    Parsed result;
    pugi::xml_document document;
    // A NUL byte ends the parser's view of the text: the entries after it would be lost.
    const bool hasNul = text.find('\0') != std::string::npos;
    pugi::xml_parse_result parsed{};
    if (!hasNul) parsed = document.load_buffer(text.data(), text.size());
    pugi::xml_node root = document.child("settings");
    // Well-formed XML under another root also goes to the scan, since its entries may still be
    // readable.
    if (hasNul || !parsed || !root) {
        result = scanEntries(text);
        std::string why = hasNul    ? "a NUL byte"
                          : !parsed ? parsed.description()
                                    : "no <settings> element";
        result.problem = why + (result.problem.empty() ? "" : ", " + result.problem);
        return result;
    }
    for (pugi::xml_node node : root.children()) {
        std::string name = node.name();
        int kind = 0;
        while (kind < 4 && name != kindName(kind)) ++kind;
        pugi::xml_attribute key = node.attribute("key"), value = node.attribute("value");
        std::string damage;
        // Index 4 means that no kind name matched. Stray text between entries ends up here too, as
        // a child with an empty name.
        if (kind == 4 || !key || !value)
            damage = "unexpected entry <" + name + ">";
        else if (!isNumberOfKind(kind, value.value()))
            damage = std::string("bad ") + kindName(kind) + " for '" + key.value() + "'";
        if (damage.empty()) {
            // For a repeated key the later entry replaces the earlier one; scanEntries() does the
            // same.
            result.entries[key.value()] = {static_cast<Kind>(kind), value.value()};
            continue;
        }
        ++result.dropped;
        if (!result.problem.empty()) result.problem += ", ";
        result.problem += damage;
    }
    return result;
}

// A file that is no longer XML (cut, NULs written into it, two entries run together) still
// holds entries that read whole: each is an element of its own on the way through the text.
Settings::Parsed Settings::scanEntries(const std::string& text) {
    Parsed result;
    auto drop = [&](const std::string& why) {
        ++result.dropped;
        if (!result.problem.empty()) result.problem += ", ";
        result.problem += why;
    };
    const size_t n = text.size();
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        // Steps past the '<' so that every `continue` below moves the search forward.
        ++i;
        size_t nameStart = i;
        while (i < n && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
        std::string name = text.substr(nameStart, i - nameStart);
        int kind = 0;
        while (kind < 4 && name != kindName(kind)) ++kind;
        // Anything else (the root, a declaration, a comment, debris) holds no entry.
        if (kind == 4 || i >= n || !std::isspace(static_cast<unsigned char>(text[i]))) continue;
        std::map<std::string, std::string> attributes;
        std::set<std::string> withNul;
        bool closed = false, damaged = false;
        while (!closed && !damaged) {
            while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            // The '<' is not consumed: the outer search starts again from it. In `<integer key="a"
            // <float key="b" value="1.5"/>` the first entry is dropped as cut, while b is read
            // whole.
            if (i >= n || text[i] == '<') {
                damaged = true;
            } else if (text.compare(i, 2, "/>") == 0 || text[i] == '>') {
                i += text[i] == '>' ? 1 : 2;
                closed = true;
            } else {
                size_t attributeStart = i;
                while (i < n && isNameChar(text[i])) ++i;
                std::string attribute = text.substr(attributeStart, i - attributeStart);
                while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
                if (attribute.empty() || i >= n || text[i] != '=') {
                    damaged = true;
                    break;
                }
                ++i;
                while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
                if (i >= n || (text[i] != '"' && text[i] != '\'')) {
                    damaged = true;
                    break;
                }
                const char quote = text[i++];
                std::string raw;
                // A '<' also ends the value. XML allows it there only as a reference, so a bare
                // one means that the closing quote was lost.
                for (; i < n && text[i] != quote && text[i] != '<'; ++i) {
                    if (text[i] == '\0') withNul.insert(attribute);
                    raw += text[i] == '\0' ? DAMAGED_CHARACTER : text[i];
                }
                if (i >= n || text[i] != quote) {
                    damaged = true;
                    break;
                }
                ++i;
                std::string value;
                // A repeated attribute counts as damage, as when two entries run together and the
                // second's key follows the first's.
                if (!unescape(raw, value) || attributes.count(attribute)) {
                    damaged = true;
                    break;
                }
                attributes[attribute] = value;
            }
        }
        auto key = attributes.find("key"), value = attributes.find("value");
        if (damaged || key == attributes.end() || value == attributes.end()) {
            drop(std::string("a cut or damaged <") + name + ">" +
                 (key != attributes.end() ? " for '" + key->second + "'" : ""));
            continue;  // from the '<' that cut it, if one did
        }
        // A NUL in a number or a name is no longer what was written.
        const bool nulInside = withNul.count("key") || (kind != 3 && withNul.count("value"));
        if (nulInside || !isNumberOfKind(kind, value->second.c_str())) {
            drop(std::string("bad ") + kindName(kind) + " for '" + key->second + "'");
            continue;
        }
        result.entries[key->second] = {static_cast<Kind>(kind), value->second};
    }
    return result;
}

void Settings::moveAside(const std::string& problem, size_t kept, size_t dropped) {
    // Keep the broken file for whoever wants to look at it, under a name not yet taken.
    const std::string file = KeptFile::target(path_);
    std::error_code error;
    std::string aside = file + ".broken";
    for (int i = 1; std::filesystem::exists(aside, error); ++i)
        aside = file + ".broken" + std::to_string(i);
    std::filesystem::rename(file, aside, error);
    if (!error) {
        // The file is now expected to be absent, so the flush() below does not take its absence
        // for another process's change.
        synced_.clear();
        syncedAbsent_ = true;
    }
    if (kept == 0) {
        logTagged(LogPriority::Error, "settings",
                  "%s is unreadable (%s); moved to %s, using defaults", path_.c_str(),
                  problem.c_str(), aside.c_str());
        return;
    }
    // What was kept goes back at once, so that a kill before the next save cannot lose it.
    unsaved_ = true;
    // Every kept key counts as changed, so takeUnchanged() cannot drop or replace it before it is
    // written.
    for (const auto& entry : values_) changed_.insert(entry.first);
    // A failed rename leaves the damaged file in place; writing is then skipped so as not to
    // destroy it, and the values wait as unsaved.
    bool written = !error && flush();
    logTagged(LogPriority::Error, "settings",
              "%s is damaged (%s); moved to %s, dropped %zu entries, kept %zu%s", path_.c_str(),
              problem.c_str(), aside.c_str(), dropped, kept,
              written ? "" : " (not written back yet)");
}

// A key stored under another kind counts as not found: getInteger() on a float entry returns the
// default.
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

void Settings::set(const std::string& key, Kind kind, std::string text) {
    auto it = values_.find(key);
    // Setting the same value again must not mark the key: a marked key wins over what another
    // process stored.
    if (it != values_.end() && it->second.kind == kind && it->second.text == text) return;
    unsaved_ = true;
    changed_.insert(key);
    values_[key] = {kind, std::move(text)};
}

void Settings::remove(const std::string& key) {
    if (values_.erase(key) == 0) return;
    unsaved_ = true;
    // The key is marked though its value is gone; otherwise the next merge would bring it back
    // from the file.
    changed_.insert(key);
}

void Settings::setInteger(const std::string& key, int value) {
    set(key, Kind::Integer, std::to_string(value));
}

void Settings::setFloat(const std::string& key, float value) {
    // Nine significant digits identify any finite float: 0.1f is written as 0.100000001 and reads
    // back as the same value.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));  // exact round trip
    set(key, Kind::Float, text);
}

void Settings::setDouble(const std::string& key, double value) {
    // A double needs seventeen digits for the same: 0.1 becomes 0.10000000000000001.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    set(key, Kind::Double, text);
}

void Settings::setString(const std::string& key, const std::string& value) {
    set(key, Kind::String, value);
}

std::string Settings::serialize() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("settings");
    for (const auto& [key, entry] : values_) {
        pugi::xml_node node = root.append_child(kindName(static_cast<int>(entry.kind)));
        node.append_attribute("key") = key.c_str();
        node.append_attribute("value") = entry.text.c_str();
    }
    std::ostringstream text;
    document.save(text, "  ");
    return text.str();
}

// Fills `stored` with the file as it is now, leaving this object alone. `replaced` tells whether
// the file differs from the one last read or written here; `error` is set only when the result is
// false.
bool Settings::readStored(Settings& stored, bool& replaced, std::string& error) const {
    KeptFile::Contents file = KeptFile::read(path_, MAX_FILE_BYTES);
    if (file.state == KeptFile::State::Refused) {
        error = path_ + " cannot be read now (" + file.error + ") and is left as it is";
        return false;
    }
    const bool absent = file.state == KeptFile::State::Absent;
    replaced = absent != syncedAbsent_ || file.text != synced_;
    Parsed parsed = parse(file.text);
    // An empty text is also a problem to parse(), so a merely absent file must not be reported as
    // damage.
    if (replaced && !absent && !parsed.problem.empty())
        logTagged(LogPriority::Warning, "settings",
                  "%s, written by another process, is damaged (%s); its %zu readable entries "
                  "are merged, %zu dropped",
                  path_.c_str(), parsed.problem.c_str(), parsed.entries.size(), parsed.dropped);
    stored.values_ = std::move(parsed.entries);
    stored.synced_ = file.text;
    stored.syncedAbsent_ = absent;
    return true;
}

// Merges key by key. If this run set a to 5 while another process stored b as 3, added c and
// removed d, the result has a as 5, the new b and c, and no d.
void Settings::takeUnchanged(const Settings& stored) {
    for (auto it = values_.begin(); it != values_.end();) {
        if (!changed_.count(it->first) && !stored.values_.count(it->first)) {
            it = values_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [key, entry] : stored.values_)
        if (!changed_.count(key)) values_[key] = entry;
}

// Picks up another process's changes without writing. False means that nothing was taken: the file
// is unreadable or unchanged.
bool Settings::refresh(const MergeStep& merge) {
    if (!readError_.empty()) return false;
    Settings stored(path_);
    bool replaced = false;
    std::string error;
    if (!readStored(stored, replaced, error) || !replaced) return false;
    takeUnchanged(stored);
    if (merge) merge(stored, true);
    synced_ = stored.synced_;
    syncedAbsent_ = stored.syncedAbsent_;
    // Entries this run changed are still to be written; so is whatever the merge changed.
    unsaved_ = !changed_.empty();
    return true;
}

bool Settings::flush(const MergeStep& merge) {
    // Unsaved, the values still hold this run's state: the merge runs with no news of the file.
    auto refuse = [&] {
        logTagged(LogPriority::Error, "settings", "not saved: %s", flushError_.c_str());
        // The merge step gets a Settings that was never loaded, with false for `replaced`.
        if (merge) merge(Settings(path_), false);
        return false;
    };
    if (!readError_.empty()) {
        flushError_ =
            path_ + " could not be read at start (" + readError_ + ") and is left as it is";
        return refuse();
    }
    // Taken before the read and held to the end of the call, so that read, merge and write form
    // one step under it.
    KeptFile::Lock lock(path_);
    Settings stored(path_);
    bool replaced = false;
    if (!readStored(stored, replaced, flushError_)) return refuse();
    if (replaced) takeUnchanged(stored);
    if (merge) merge(stored, replaced);
    std::string text = serialize();
    // After a failed write the synced text and the changed keys stay as they were, so a later
    // flush() tries again with the same merge rules.
    if (!KeptFile::write(path_, text, flushError_)) {
        logTagged(LogPriority::Error, "settings", "%s", flushError_.c_str());
        return false;
    }
    synced_ = std::move(text);
    syncedAbsent_ = false;
    // Only now do the keys match the file; from here on another process's values may replace them.
    changed_.clear();
    unsaved_ = false;
    flushError_.clear();
    return true;
}

}  // namespace fw
