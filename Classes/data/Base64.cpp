/*
 * Converts between bytes and Base64 text. base64Encode and base64Decode size and allocate the
 * output, which the caller must release with free, and leave the bit work to the underscore
 * functions, which write without checking for room. Both return 0 for empty input as well as for
 * failure, but only failure leaves the output pointer null. base64DecodeInPlace works on its own:
 * it expects a known byte count and reports which bytes survived damaged letters.
 */
#include "data/Base64.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace my {

// `output` needs room for four characters per started group of three bytes, plus the terminator.
void _base64Encode(const unsigned char* input, unsigned int inputLength, char* output) {
    char* out = output;
    unsigned int i = 0;
    // Comparing the remainder avoids i + 3, which could wrap for lengths near the unsigned limit.
    for (; inputLength - i >= 3; i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit indices: 0x4D 0x61 0x6E gives 19, 22, 5,
        // 46.
        uint32_t group = uint32_t{input[i]} << 16 | uint32_t{input[i + 1]} << 8 | input[i + 2];
        *out++ = alphabet[group >> 18 & 63];
        *out++ = alphabet[group >> 12 & 63];
        *out++ = alphabet[group >> 6 & 63];
        *out++ = alphabet[group & 63];
    }
    unsigned int rest = inputLength - i;
    if (rest > 0) {
        uint32_t group = uint32_t{input[i]} << 16;
        // One byte left over yields two letters and "==", two bytes yield three letters and "=".
        if (rest == 2) group |= uint32_t{input[i + 1]} << 8;
        *out++ = alphabet[group >> 18 & 63];
        *out++ = alphabet[group >> 12 & 63];
        *out++ = rest == 2 ? alphabet[group >> 6 & 63] : '=';
        *out++ = '=';
    }
    *out = '\0';
}

int _base64Decode(const unsigned char* input, unsigned int inputLength, unsigned char* output,
                  unsigned int* outputLength) {
    // Filled on every call, from the one alphabet the encoder uses.
    static bool isLetter[256];
    static unsigned char letterIndex[256];
    std::memset(isLetter, 0, sizeof isLetter);
    for (int i = 0; i < 64; ++i) {
        unsigned char letter = static_cast<unsigned char>(alphabet[i]);
        isLetter[letter] = true;
        letterIndex[letter] = static_cast<unsigned char>(i);
    }

    uint32_t bits = 0;
    int pending = 0;
    unsigned int written = 0;
    bool padded = false;
    for (unsigned int i = 0; i < inputLength; ++i) {
        unsigned char c = input[i];
        if (c == '=') {
            padded = true;
            break;
        }
        // Characters outside the alphabet are skipped and do not count towards the group.
        if (!isLetter[c]) continue;
        bits += letterIndex[c];
        if (++pending == 4) {
            output[written++] = static_cast<unsigned char>(bits >> 16);
            output[written++] = static_cast<unsigned char>(bits >> 8);
            output[written++] = static_cast<unsigned char>(bits);
            bits = 0;
            pending = 0;
        } else {
            // Makes room for the next letter. An unfinished group has therefore been shifted once
            // more than its letters need, which the padding branch below allows for.
            bits <<= 6;
        }
    }

    int errors = 0;
    if (padded) {
        // A single letter holds 6 bits, too few for a byte; this is the only case reported as an
        // error.
        if (pending == 1) {
            std::fputs("base64Decode: encoding incomplete: at least 2 bits missing", stderr);
            errors = 1;
        } else if (pending == 2) {
            // Two letters, each followed by a shift, occupy bits 6 to 17, so the byte is in bits
            // 10 to 17.
            output[written++] = static_cast<unsigned char>(bits >> 10);
        } else if (pending == 3) {
            output[written++] = static_cast<unsigned char>(bits >> 16);
            output[written++] = static_cast<unsigned char>(bits >> 8);
        }
    }
    // Without "=" the letters of an unfinished group carry too few bits for a byte; dropped.
    *outputLength = written;
    return errors;
}

int base64Encode(const unsigned char* input, unsigned int inputLength, char** output) {
    // Computed in 64 bits so that the product cannot wrap.
    uint64_t size = uint64_t{inputLength} * 4 / 3 + (inputLength % 3 != 0 ? 4 : 0);
    *output = nullptr;
    // The size is returned as an int, so it has to fit one.
    if (size >= static_cast<uint64_t>(std::numeric_limits<int>::max())) return 0;
    *output = static_cast<char*>(std::malloc(size + 1));
    if (!*output) return 0;
    _base64Encode(input, inputLength, *output);
    return static_cast<int>(size);
}

int base64Decode(const unsigned char* input, unsigned int inputLength, unsigned char** output) {
    // Each letter carries 6 bits, so at most 3/4 byte, and a terminator. Single precision
    // drifts for very long inputs, so the size is never allowed below that exact bound.
    auto size = static_cast<unsigned int>(static_cast<float>(inputLength) * 3.0f * 0.25f + 2.0f);
    uint64_t needed = uint64_t{inputLength} * 3 / 4 + 1;
    *output = nullptr;
    if (needed > static_cast<uint64_t>(std::numeric_limits<int>::max())) return 0;
    if (size < needed) size = static_cast<unsigned int>(needed);
    *output = static_cast<unsigned char*>(std::malloc(size));
    if (!*output) return 0;
    unsigned int length = 0;
    if (_base64Decode(input, inputLength, *output, &length) != 0) {
        std::fputs("Base64Utils: error decoding", stdout);
        // Bytes decoded before the error are discarded with the buffer, so the caller has nothing
        // to release.
        std::free(*output);
        *output = nullptr;
        return 0;
    }
    return static_cast<int>(length);
}

// Returns -1 when the text has the wrong shape for `size` bytes, otherwise the number of letters
// outside the alphabet. Bytes that depend on such a letter stay 0 with `sound` false.
int base64DecodeInPlace(const std::string& text, size_t size, std::vector<unsigned char>& bytes,
                        std::vector<bool>& sound) {
    bytes.assign(size, 0);
    sound.assign(size, false);
    // Bits rounded up to whole letters: 4 bytes are 32 bits, so 6 letters, and the text must be 8
    // long with two "=" at the end.
    const size_t letters = (size * 8 + 5) / 6;
    if (text.size() != (size + 2) / 3 * 4) return -1;
    for (size_t i = letters; i < text.size(); ++i)
        if (text[i] != '=') return -1;
    int index[256];
    for (int& v : index) v = -1;
    for (int i = 0; i < 64; ++i) index[static_cast<unsigned char>(alphabet[i])] = i;
    int damaged = 0;
    for (size_t i = 0; i < letters; ++i) {
        if (text[i] == '=') return -1;  // a record that ends early
        // Damage is counted rather than ending the decode, so that the remaining bytes can still
        // be recovered.
        damaged += index[static_cast<unsigned char>(text[i])] < 0;
    }
    // Byte k of a group takes bits of letters k and k + 1 of that group.
    for (size_t k = 0; k < size; ++k) {
        size_t group = k / 3, first = group * 4 + k % 3;
        int high = index[static_cast<unsigned char>(text[first])];
        int low = index[static_cast<unsigned char>(text[first + 1])];
        // One bad letter costs one byte at either end of a group and up to two in the middle.
        if (high < 0 || low < 0) continue;
        int shift = 2 * static_cast<int>(k % 3 + 1);  // the byte's low bits, from the top of `low`
        // For k % 3 of 0, 1, 2 the shift is 2, 4, 6. With letters 22 and 5 at shift 4, 352 | 1 is
        // 353, and the cast keeps the low 8 bits, 0x61.
        bytes[k] = static_cast<unsigned char>(high << shift | low >> (6 - shift));
        sound[k] = true;
    }
    return damaged;
}

}  // namespace my
