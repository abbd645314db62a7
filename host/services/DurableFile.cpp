/*
 * Turns "key=value" text into a sorted map and back, leaving the file access itself to
 * fw::KeptFile. The static calls work on a path alone; an object adds what one owner must
 * remember: whether its first read was refused, which blocks its later saves, and whether a save
 * is still owed. A save runs the caller's merge on values read afresh under a lock, so the initial
 * values are a starting point and not what gets written back.
 */
#include "services/DurableFile.h"

#include <sstream>

#include "fw/KeptFile.h"
#include "fw/Log.h"

namespace host {
namespace {

// Splits at the first '=', so a value may hold one itself: "a=b=c" gives key "a" and value "b=c".
// A line that starts with '=' is skipped too, and a repeated key keeps its last value.
DurableFile::Values parseLines(const std::string& text) {
    DurableFile::Values values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

}  // namespace

DurableFile::Reading DurableFile::load(const std::string& path) {
    Reading reading;
    fw::KeptFile::Contents file = fw::KeptFile::read(path, MAX_BYTES);
    switch (file.state) {
        case fw::KeptFile::State::Refused:
            reading.refused = true;
            reading.error = file.error;
            fw::logTagged(fw::LogPriority::Warning, "host",
                          "cannot read %s: %s; it is left as it is, and nothing is saved over it",
                          path.c_str(), file.error.c_str());
            break;
        case fw::KeptFile::State::Absent:
            if (file.danglingLink)
                fw::logTagged(fw::LogPriority::Warning, "host",
                              "%s is a symbolic link to %s, which is missing: saving there",
                              path.c_str(), fw::KeptFile::target(path).c_str());
            break;
        case fw::KeptFile::State::TooLarge:
            fw::logTagged(fw::LogPriority::Warning, "host",
                          "%s is %s, not a file of ours: only its start is read", path.c_str(),
                          file.error.c_str());
            // The line the limit cut is not what was written.
            file.text.erase(file.text.rfind('\n') == std::string::npos
                                ? 0
                                : file.text.rfind('\n') + 1);
            // The text is now empty or ends with a line break: "a=1\nb=2" has become "a=1\n", so b
            // is lost rather than read with a shortened value.
            reading.values = parseLines(file.text);
            break;
        case fw::KeptFile::State::Read:
            reading.values = parseLines(file.text);
            break;
    }
    return reading;
}

bool DurableFile::write(const std::string& path, const Values& values) {
    // The whole text is built before the file is touched, so a bad entry, even the last one,
    // leaves the file as it was.
    std::ostringstream text;
    for (const auto& [key, value] : values) {
        // A line break inside would split the entry on reading.
        if (key.find_first_of("=\n") != std::string::npos || value.find('\n') != std::string::npos)
            return false;
        text << key << '=' << value << '\n';
    }
    std::string error;
    if (fw::KeptFile::write(path, text.str(), error)) return true;
    fw::logTagged(fw::LogPriority::Warning, "host", "%s", error.c_str());
    return false;
}

bool DurableFile::update(const std::string& path, const std::function<void(Values&)>& merge) {
    // Held until return, over the read and the write: taken after load(), it would let another
    // writer's change slip in and be overwritten.
    fw::KeptFile::Lock lock(path);
    Reading now = load(path);
    // A refused read comes with no values; going on would replace content nobody has seen.
    if (now.refused) return false;
    merge(now.values);
    return write(path, now.values);
}

DurableFile::DurableFile(std::string path) : path_(std::move(path)) {
    Reading reading = load(path_);
    initial_ = std::move(reading.values);
    refused_ = reading.refused;
}

bool DurableFile::save(const std::function<void(Values&)>& merge) {
    // Set before the refusal test, so a refused owner stays owed and each later save fails in the
    // same way.
    owed_ = true;
    if (refused_) {
        fw::logTagged(fw::LogPriority::Warning, "host",
                      "not saved: %s could not be read and is left alone", path_.c_str());
        return false;
    }
    owed_ = !update(path_, merge);
    return !owed_;
}

}  // namespace host
