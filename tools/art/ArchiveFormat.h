#pragma once

// The encrypted texture archive (*.ccz) as the framework's texture cache reads it.
//
// Layout, little-endian:
//   offset  0  "RVTX"
//   offset  4  u16 version (1), u16 0
//   offset  8  u32 length of the image
//   offset 12  u32 CRC-32 (IEEE, reflected, as zlib) of the image
//   offset 16  u64 nonce
//   offset 24  8-byte key check "RVTXKEY!", encrypted with counter block 0
//   offset 32  the image (a PNG file), encrypted with counter blocks 1, 2, ...
// Encryption is XTEA (32 cycles, 128-bit key as four u32) in counter mode: the keystream of
// counter c is XTEA(nonce + c) with the 64-bit block split into v0 = low word, v1 = high
// word, and its eight bytes are taken low byte first.
//
// The build tool keeps its own copy so that assets can be made without the framework.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace art {

using ArchiveKey = std::array<uint32_t, 4>;

enum class OpenResult { Ok, NotAnArchive, UnsupportedVersion, Truncated, WrongKey, Damaged };

uint32_t crc32(std::span<const uint8_t> data);
std::vector<uint8_t> sealArchive(std::span<const uint8_t> image, const ArchiveKey& key,
                                 uint64_t nonce);
OpenResult openArchive(std::span<const uint8_t> archive, const ArchiveKey& key,
                       std::vector<uint8_t>& image);

// A nonce that depends only on the content, so builds are reproducible while two different
// images sealed under one key never share a keystream.
uint64_t contentNonce(std::span<const uint8_t> image);

}  // namespace art
