#include "fw/Files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fw/Log.h"

namespace fw {
namespace {

// The folder of the data directory's standard places.
constexpr const char* kAppName = "reversi";

Files*& instance() {
    static Files* p = nullptr;
    return p;
}

// A relative path in these variables is ignored, as the XDG base directory rules say.
std::string absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string homeDirectory() {
    if (std::string home = absoluteFromEnvironment("HOME"); !home.empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

bool isRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

Files* Files::getInstance() {
    if (!instance()) instance() = new Files();
    return instance();
}

void Files::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

void Files::setSearchDirs(std::vector<std::string> directories) {
    searchDirs_ = std::move(directories);
    found_.clear();
}

// A directory tried last changes no name already found.
void Files::addSearchDir(const std::string& directory) {
    searchDirs_.push_back(directory);
}

std::string Files::fullPath(const std::string& filename) const {
    if (filename.empty()) return {};
    std::filesystem::path path(filename);
    if (path.is_absolute()) return isRegularFile(path) ? filename : std::string();
    // Screens ask for the same images and fonts again and again. Misses are not kept: a file
    // may appear later.
    if (auto it = found_.find(filename); it != found_.end()) return it->second;
    for (const std::string& directory : searchDirs_) {
        std::filesystem::path candidate = std::filesystem::path(directory) / path;
        if (isRegularFile(candidate))
            return found_.emplace(filename, candidate.string()).first->second;
    }
    return {};
}

// Asked to check, so looks at the disk again rather than trusting what was found before.
bool Files::exists(const std::string& filename) const {
    found_.erase(filename);
    return !fullPath(filename).empty();
}

std::vector<uint8_t> Files::readBytes(const std::string& filename) const {
    std::string path = fullPath(filename);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        // Gone since it was found: look for it afresh next time.
        found_.erase(filename);
        return {};
    }
    // One read of the known size: byte by byte, the data file and the font cost milliseconds.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size > static_cast<std::streamoff>(MAX_ASSET_BYTES)) {
        logTagged(LogPriority::Error, "files", "%s is %lld bytes, more than any asset: not read",
                  path.c_str(), static_cast<long long>(size));
        return {};
    }
    if (size >= 0 && in.seekg(0)) {
        std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
        if (in.read(reinterpret_cast<char*>(bytes.data()), size)) return bytes;
    }
    in.clear();
    in.seekg(0);
    std::vector<uint8_t> bytes;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        if (bytes.size() == MAX_ASSET_BYTES) {
            logTagged(LogPriority::Error, "files", "%s is more than any asset: not read",
                      path.c_str());
            return {};
        }
        bytes.push_back(static_cast<uint8_t>(*it));
    }
    return bytes;
}

std::string Files::readText(const std::string& filename) const {
    std::vector<uint8_t> data = readBytes(filename);
    return std::string(data.begin(), data.end());
}

std::string Files::getWritableDir() const {
    std::filesystem::path directory;
    if (!writableOverride_.empty()) {
        directory = writableOverride_;
    } else if (std::string xdg = absoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty()) {
        directory = std::filesystem::path(xdg) / kAppName;
    } else {
        directory = std::filesystem::path(homeDirectory()) / ".local" / "share" / kAppName;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        std::filesystem::create_directories(directory, error);
        // Saved progress and pictures are the user's own business.
        if (!error)
            std::filesystem::permissions(directory, std::filesystem::perms::owner_all, error);
        if (error)
            logTagged(LogPriority::Error, "files", "cannot create the writable directory %s: %s",
                      directory.c_str(), error.message().c_str());
    }
    std::string result = directory.string();
    if (result.empty() || result.back() != '/') result += '/';
    return result;
}

void Files::setWritableDir(const std::string& directory) {
    writableOverride_ = directory;
}

}  // namespace fw
