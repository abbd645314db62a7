/*
 * Packs image bytes into an encrypted, checksummed container and unpacks them again. seal writes a
 * header followed by the image XORed with a keystream made from the key and a nonce; open undoes
 * this, checking the header step by step before it hands out image bytes. The key can be set in
 * four parts and is kept in process-wide state without locking, but seal and open use only the key
 * they are passed, so callers fetch it with getKey themselves.
 */
#include "fw/TextureArchive.h"

#include <cstring>

namespace fw {
namespace {

constexpr uint8_t kMagic[4] = {'R', 'V', 'T', 'X'};
constexpr uint16_t kVersion = 1;
// Layout, little-endian: magic at 0, version at 4, two zero bytes at 6, image length at 8, CRC of
// the plain image at 12, nonce at 16, encrypted key check at 24.
constexpr size_t kHeaderSize = 32;
constexpr uint8_t kKeyCheck[8] = {'R', 'V', 'T', 'X', 'K', 'E', 'Y', '!'};

struct KeyState {
    TextureArchive::Key key{};
    // Kept apart from the key, since a part's value alone cannot tell whether it was ever set.
    bool parts[4] = {false, false, false, false};
};

KeyState& keyState() {
    static KeyState state;
    return state;
}

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get32(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

// One 64-bit block through XTEA with 32 cycles.
uint64_t xtea(uint64_t block, const TextureArchive::Key& k) {
    uint32_t v0 = static_cast<uint32_t>(block), v1 = static_cast<uint32_t>(block >> 32);
    // The additions rely on uint32_t wrapping modulo 2^32. No inverse is needed, as the output is
    // only XORed onto data.
    uint32_t sum = 0;
    const uint32_t delta = 0x9E3779B9u;
    for (int i = 0; i < 32; ++i) {
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
        sum += delta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
    }
    return static_cast<uint64_t>(v1) << 32 | v0;
}

// Counter block 0 encrypts the key check; the image starts at counter 1.
void applyKeystream(uint8_t* data, size_t size, const TextureArchive::Key& key, uint64_t nonce,
                    uint64_t firstCounter) {
    // Each 8-byte block gets its own counter, and the last may be short: 10 bytes from counter 1
    // use all of block 1 and two bytes of block 2. Running it again with the same arguments
    // restores the data.
    for (size_t offset = 0, counter = firstCounter; offset < size; offset += 8, ++counter) {
        uint64_t stream = xtea(nonce + counter, key);
        for (size_t i = 0; i < 8 && offset + i < size; ++i)
            data[offset + i] ^= static_cast<uint8_t>(stream >> (8 * i));
    }
}

}  // namespace

void TextureArchive::setKeyPart(int index, uint32_t value) {
    if (index < 0 || index > 3) return;
    keyState().key[static_cast<size_t>(index)] = value;
    keyState().parts[index] = true;
}

void TextureArchive::setKey(const Key& key) {
    for (int i = 0; i < 4; ++i) setKeyPart(i, key[static_cast<size_t>(i)]);
}

TextureArchive::Key TextureArchive::getKey() {
    return keyState().key;
}

bool TextureArchive::hasKey() {
    const KeyState& s = keyState();
    return s.parts[0] && s.parts[1] && s.parts[2] && s.parts[3];
}

void TextureArchive::clearKey() {
    keyState() = KeyState{};
}

// The reflected CRC-32 that zlib uses, one byte at a time; empty input gives 0.
uint32_t TextureArchive::crc32(std::span<const uint8_t> data) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> TextureArchive::seal(std::span<const uint8_t> image, const Key& key,
                                          uint64_t nonce) {
    std::vector<uint8_t> out(kHeaderSize + image.size());
    uint8_t* h = out.data();
    std::memcpy(h, kMagic, 4);
    h[4] = kVersion & 0xFF, h[5] = kVersion >> 8, h[6] = 0, h[7] = 0;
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

bool TextureArchive::looksLikeArchive(std::span<const uint8_t> data) {
    return data.size() >= 4 && std::memcmp(data.data(), kMagic, 4) == 0;
}

// Leaves `image` empty unless the result is Ok, as the decrypted bytes stay in a local buffer
// until the checksum has matched.
TextureArchive::Result TextureArchive::open(std::span<const uint8_t> archive, const Key& key,
                                            std::vector<uint8_t>& image) {
    image.clear();
    if (!looksLikeArchive(archive)) return Result::NotAnArchive;
    if (archive.size() < kHeaderSize) return Result::Truncated;
    const uint8_t* h = archive.data();
    if ((h[4] | h[5] << 8) != kVersion) return Result::UnsupportedVersion;
    uint32_t length = get32(h + 8);
    uint32_t crc = get32(h + 12);
    uint64_t nonce = static_cast<uint64_t>(get32(h + 20)) << 32 | get32(h + 16);
    uint8_t check[8];
    std::memcpy(check, h + 24, 8);
    applyKeystream(check, 8, key, nonce, 0);
    // Finds a wrong key without decrypting the image. It precedes the exact length tests, so a cut
    // image opened with the wrong key reports WrongKey.
    if (std::memcmp(check, kKeyCheck, 8) != 0) return Result::WrongKey;
    // The header size test above keeps the subtraction from wrapping. With length 100, a 131-byte
    // archive is Truncated and a 133-byte one Damaged.
    if (archive.size() - kHeaderSize < length) return Result::Truncated;
    if (archive.size() - kHeaderSize > length) return Result::Damaged;
    std::vector<uint8_t> plain(archive.begin() + kHeaderSize, archive.end());
    applyKeystream(plain.data(), plain.size(), key, nonce, 1);
    if (crc32(plain) != crc) return Result::Damaged;
    image = std::move(plain);
    return Result::Ok;
}

const char* TextureArchive::describe(Result result) {
    switch (result) {
        case Result::Ok:
            return "ok";
        case Result::NoKey:
            return "no decryption key was set";
        case Result::NotAnArchive:
            return "not a texture archive";
        case Result::UnsupportedVersion:
            return "unsupported archive version";
        case Result::Truncated:
            return "archive is truncated";
        case Result::WrongKey:
            return "wrong decryption key (or damaged header)";
        case Result::Damaged:
            return "archive is damaged (checksum mismatch)";
    }
    return "unknown";
}

// 64-bit FNV-1a over the content, so equal images get equal nonces.
uint64_t TextureArchive::contentNonce(std::span<const uint8_t> image) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : image) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

}  // namespace fw
