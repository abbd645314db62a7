// Coefficient stream -> data file in the engine's packed format (ai/PackedData.h).
//
// The marker is the stream's least frequent byte value (the lowest such value on a tie), so
// literal marker bytes, which cost two payload bytes, are as rare as they can be. Repeats are
// found greedily within the 254-byte window a one-byte distance allows; a back-reference is
// written only when it is shorter than the literals it replaces, never with distance 0, never
// longer than its distance, and never longer than 255 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The file's first 16 bytes, which the engine never reads, name the tool that wrote it.
constexpr std::array<char, 16> PACKER_SIGNATURE = {'r', 'e', 'v', 'e', 'r', 's', 'i', ' ',
                                                   'p', 'a', 'c', 'k', 'e', 'r', ' ', '1'};

std::uint8_t chooseMarker(std::span<const std::uint8_t> stream);

// The token payload for `stream` with the given marker.
std::vector<std::uint8_t> packPayload(std::span<const std::uint8_t> stream, std::uint8_t marker);

// The whole file: signature, header and payload. `marker` overrides chooseMarker.
std::vector<std::uint8_t> packDataFile(std::span<const std::uint8_t> stream,
                                       std::optional<std::uint8_t> marker = std::nullopt);
