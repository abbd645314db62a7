// Whole-file reading and writing for the packer's command-line programs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path);
bool writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
