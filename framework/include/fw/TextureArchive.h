#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace fw {

// Our encrypted container for texture images (files named *.ccz). It holds one image file
// (normally PNG), encrypted with XTEA in counter mode under a 128-bit key, with a key check
// block and a CRC-32 of the image, so that a wrong key or a damaged file is reported instead
// of decoding into garbage. It keeps the art from being lifted with a file browser; it is
// no defence against a determined reader of the app.
//
// Layout, little-endian: "RVTX", u16 version 1, u16 0, u32 image length, u32 CRC-32 of the
// image, u64 nonce, 8 bytes key check, then the encrypted image.
class TextureArchive {
  public:
    using Key = std::array<uint32_t, 4>;

    enum class Result { Ok, NoKey, NotAnArchive, UnsupportedVersion, Truncated, WrongKey, Damaged };

    // The key the app hands over, in four 32-bit parts, before any archive is read.
    static void setKeyPart(int index, uint32_t value);
    static void setKey(const Key& key);
    static Key getKey();
    static bool hasKey();
    static void clearKey();

    static std::vector<uint8_t> seal(std::span<const uint8_t> image, const Key& key,
                                     uint64_t nonce);
    static Result open(std::span<const uint8_t> archive, const Key& key,
                       std::vector<uint8_t>& image);
    static bool looksLikeArchive(std::span<const uint8_t> data);
    static const char* describe(Result result);
    // CRC-32 (IEEE, reflected), as zlib and PNG compute it.
    static uint32_t crc32(std::span<const uint8_t> data);
    // A nonce that depends only on the content (FNV-1a), so that builds are reproducible while
    // two different images sealed under one key never share a keystream.
    static uint64_t contentNonce(std::span<const uint8_t> image);
};

}  // namespace fw
