#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

// Asset lookup through a list of search directories, and the app's writable directory.
class Files {
  public:
    static Files* getInstance();
    static void destroyInstance();

    void setSearchDirs(std::vector<std::string> directories);
    void addSearchDir(const std::string& directory);
    const std::vector<std::string>& getSearchDirs() const { return searchDirs_; }

    // An absolute path is kept when the file exists; a relative one is tried in each search
    // directory in order. Empty when the file is nowhere. A relative name once found is
    // remembered until the search directories are set again; a missing one is looked for anew.
    std::string fullPath(const std::string& filename) const;
    // Looks again, and forgets the remembered path of a file that has gone.
    bool exists(const std::string& filename) const;
    // Assets are images, sounds, fonts and data of a few megabytes; a file past this is not
    // one of them, and is not read.
    static constexpr std::size_t MAX_ASSET_BYTES = 64u << 20;

    // The whole file; empty (and logged) when it is missing, unreadable or larger than
    // MAX_ASSET_BYTES.
    std::vector<uint8_t> readBytes(const std::string& filename) const;
    std::string readText(const std::string& filename) const;

    // Directory for saved settings and pictures, ending in '/', created (private to the
    // user) when missing: $XDG_DATA_HOME/reversi/ or ~/.local/share/reversi/, unless
    // overridden. A relative XDG_DATA_HOME is ignored.
    std::string getWritableDir() const;
    void setWritableDir(const std::string& directory);

  private:
    Files() = default;

    std::vector<std::string> searchDirs_;
    mutable std::unordered_map<std::string, std::string> found_;
    std::string writableOverride_;
};

}  // namespace fw
