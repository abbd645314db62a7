// Whole-file reading and writing for the command-line programs. A file that cannot be used is
// reported the same way by every tool: "cannot read PATH: reason".
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct FileBytes {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string error;  // "cannot read PATH: reason" when there are no bytes

    explicit operator bool() const { return bytes.has_value(); }
};

// The whole file; missing, unreadable, a directory, empty or longer than `limit` bytes is an
// error that names the path and the reason.
FileBytes readFileBytes(const std::string& path,
                        std::size_t limit = std::numeric_limits<std::size_t>::max());
bool writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
