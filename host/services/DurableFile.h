// Small text files of "key=value" lines that survive a crash or a kill at any moment: a write
// goes to a temporary file, is synced, and replaces the old one by renaming.
#pragma once

#include <map>
#include <string>

namespace host {

class DurableFile {
  public:
    using Values = std::map<std::string, std::string>;

    // The file's values; empty when it is missing. Lines without '=' are skipped.
    static Values read(const std::string& path);
    // False when the file could not be written; the old one is then untouched.
    static bool write(const std::string& path, const Values& values);
};

}  // namespace host
