/*
 * Seals an image into an encrypted archive and opens it again. Both directions run the same
 * keystream over the data, because XOR undoes itself: counter block 0 covers the key check and the
 * blocks from 1 on cover the image. Opening tests the header, then the key, then the length, and
 * hands over the image only once its checksum matches.
 */
#include "ArchiveFormat.h"

#include <cstring>

namespace art {
namespace {

constexpr uint8_t kMagic[4] = {'R', 'V', 'T', 'X'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 32;
constexpr uint8_t kKeyCheck[8] = {'R', 'V', 'T', 'X', 'K', 'E', 'Y', '!'};

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get32(const uint8_t* p) {
    uint32_t v = 0;
    // The cast comes before the shift because a byte of 0x80 or more, promoted to int, would not
    // fit when shifted by 24.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

uint64_t xtea(uint64_t block, const ArchiveKey& k) {
    uint32_t v0 = static_cast<uint32_t>(block), v1 = static_cast<uint32_t>(block >> 32);
    uint32_t sum = 0;
    constexpr uint32_t delta = 0x9E3779B9u;
    for (int i = 0; i < 32; ++i) {
        // This half uses the sum before delta is added and the other half uses it after; the order
        // is part of the cipher. Overflow wraps modulo 2^32 as the cipher expects.
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
        sum += delta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
    }
    return static_cast<uint64_t>(v1) << 32 | v0;
}

void applyKeystream(uint8_t* data, size_t size, const ArchiveKey& key, uint64_t nonce,
                    uint64_t counter) {
    // A size of 12 takes two blocks, the second giving only its four low bytes.
    for (size_t offset = 0; offset < size; offset += 8, ++counter) {
        uint64_t stream = xtea(nonce + counter, key);
        for (size_t i = 0; i < 8 && offset + i < size; ++i)
            data[offset + i] ^= static_cast<uint8_t>(stream >> (8 * i));
    }
}

}  // namespace

uint32_t crc32(std::span<const uint8_t> data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : data) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> sealArchive(std::span<const uint8_t> image, const ArchiveKey& key,
                                 uint64_t nonce) {
    // The vector starts zeroed, which leaves header bytes 6 and 7 at 0.
    std::vector<uint8_t> out(kHeaderSize + image.size());
    uint8_t* h = out.data();
    std::memcpy(h, kMagic, 4);
    h[4] = kVersion & 0xFF;
    h[5] = kVersion >> 8;
    put32(h + 8, static_cast<uint32_t>(image.size()));
    put32(h + 12, crc32(image));
    put32(h + 16, static_cast<uint32_t>(nonce));
    put32(h + 20, static_cast<uint32_t>(nonce >> 32));
    std::memcpy(h + 24, kKeyCheck, 8);
    applyKeystream(h + 24, 8, key, nonce, 0);
    if (!image.empty()) std::memcpy(h + kHeaderSize, image.data(), image.size());
    applyKeystream(h + kHeaderSize, image.size(), key, nonce, 1);
    return out;
}

OpenResult openArchive(std::span<const uint8_t> archive, const ArchiveKey& key,
                       std::vector<uint8_t>& image) {
    // Cleared first, so a failed open leaves the caller with an empty image.
    image.clear();
    if (archive.size() < 4 || std::memcmp(archive.data(), kMagic, 4) != 0)
        return OpenResult::NotAnArchive;
    if (archive.size() < kHeaderSize) return OpenResult::Truncated;
    const uint8_t* h = archive.data();
    if ((h[4] | h[5] << 8) != kVersion) return OpenResult::UnsupportedVersion;
    uint32_t length = get32(h + 8);
    uint32_t crc = get32(h + 12);
    uint64_t nonce = static_cast<uint64_t>(get32(h + 20)) << 32 | get32(h + 16);
    uint8_t check[8];
    std::memcpy(check, h + 24, 8);
    applyKeystream(check, 8, key, nonce, 0);
    // Tested before the body, so a wrong key gets its own result instead of showing up as a
    // checksum failure.
    if (std::memcmp(check, kKeyCheck, 8) != 0) return OpenResult::WrongKey;
    size_t body = archive.size() - kHeaderSize;
    if (body < length) return OpenResult::Truncated;
    if (body > length) return OpenResult::Damaged;
    std::vector<uint8_t> plain(archive.begin() + kHeaderSize, archive.end());
    applyKeystream(plain.data(), plain.size(), key, nonce, 1);
    if (crc32(plain) != crc) return OpenResult::Damaged;
    image = std::move(plain);
    return OpenResult::Ok;
}

uint64_t contentNonce(std::span<const uint8_t> image) {
    // FNV-1a over the image.
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : image) {
        // The XOR comes before the multiplication, which is what makes this FNV-1a. An empty image
        // returns the starting value.
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace art
