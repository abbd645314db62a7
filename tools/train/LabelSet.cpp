/*
 * Appends the records of a directory's label files to one vector, and gives up at the first
 * listing or reading failure, with `files` left unset and earlier records possibly already
 * appended.
 */
#include "LabelSet.h"

#include <algorithm>
#include <filesystem>

namespace train {

bool readLabelDirectory(const std::string& dir, std::vector<LabelRecord>& out, int& files) {
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("chunk-", 0) == 0 && entry.path().extension() == ".bin") {
            paths.push_back(entry.path().string());
        }
    }
    if (error) return false;
    // Directory order is unspecified; sorting makes the record order repeatable.
    std::sort(paths.begin(), paths.end());
    for (const std::string& p : paths) {
        if (!readLabelFile(p, out)) return false;
    }
    files = static_cast<int>(paths.size());
    return true;
}

}  // namespace train
