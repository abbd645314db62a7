#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace fw {

// SHA-256 (FIPS 180-4), for telling a damaged asset from the one the build recorded.
class Sha256 {
  public:
    using Digest = std::array<uint8_t, 32>;

    static Digest of(std::span<const uint8_t> data);
    // Lower-case hexadecimal, as CMake's file(SHA256) and sha256sum write it.
    static std::string hex(std::span<const uint8_t> data);
};

}  // namespace fw
