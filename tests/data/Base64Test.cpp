/*
 * Checks the base64 coder, which uses the standard layout but puts the 64 letters in an order of
 * its own. Expected texts are written in standard base64 and moved into that order by
 * toStoreLetters. The encode and decode helpers call the allocating functions, copy the result
 * into a string and free the buffer; two tests call the raw coders on arrays of their own. Where
 * decoder messages matter or are expected, both output streams are captured, and each capture must
 * be ended before the next one starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/Base64.h"

namespace {

const char STANDARD[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard base64 text rewritten letter by letter into the store's alphabet.
std::string toStoreLetters(const std::string& standard) {
    std::string out;
    for (char c : standard) {
        const char* at = std::strchr(STANDARD, c);
        // strchr gives null for '=', which STANDARD lacks, so '=' is passed through before the
        // subtraction can use that pointer. 'Z' stands at index 25 and becomes my::alphabet[25].
        out += c == '=' ? '=' : my::alphabet[at - STANDARD];
    }
    return out;
}

// The text is read up to its terminator, while reserved receives the coder's return value, which
// can be larger: one byte gives 4 characters but returns 5.
std::string encode(const std::string& bytes, int* reserved = nullptr) {
    char* text = nullptr;
    int size = my::base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<unsigned int>(bytes.size()), &text);
    EXPECT_NE(text, nullptr);
    if (reserved) *reserved = size;
    std::string result = text ? text : "";
    // The caller owns the buffer and releases it with free, not delete.
    std::free(text);
    return result;
}

struct Decoded {
    bool ok;
    std::string bytes;
};

// Success is read from the pointer, not the length: a failed decode and an empty input both return
// 0, but only the failure leaves the pointer null.
Decoded decode(const std::string& letters) {
    unsigned char* bytes = nullptr;
    int length = my::base64Decode(reinterpret_cast<const unsigned char*>(letters.data()),
                                  static_cast<unsigned int>(letters.size()), &bytes);
    if (!bytes) return {false, {}};
    // The length is passed explicitly because decoded bytes may contain zeros.
    std::string result(reinterpret_cast<char*>(bytes), static_cast<size_t>(length));
    std::free(bytes);
    return {true, result};
}

TEST(Base64, AlphabetHoldsEveryStandardLetterOnce) {
    EXPECT_EQ(sizeof my::alphabet, 65u);
    EXPECT_EQ(my::alphabet[64], '\0');
    std::string letters(my::alphabet, 64);
    // 64 characters that form the same set as the 64 standard letters cannot contain a duplicate,
    // so this also proves that each occurs once.
    EXPECT_EQ(std::set<char>(letters.begin(), letters.end()),
              std::set<char>(STANDARD, STANDARD + 64));
    EXPECT_EQ(letters.find('='), std::string::npos);
    EXPECT_NE(letters, std::string(STANDARD)) << "the store has an order of its own";
}

// The standard's own examples, in the store's letters.
TEST(Base64, EncodesTheStandardLayoutOverTheStoreAlphabet) {
    // Input lengths 0 to 6 cover every remainder modulo 3 twice: remainder 1 ends in two pads, 2
    // in one pad and 0 in none.
    const struct {
        const char* bytes;
        const char* standard;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(encode(c.bytes), toStoreLetters(c.standard)) << c.bytes;
        Decoded back = decode(toStoreLetters(c.standard));
        EXPECT_TRUE(back.ok);
        EXPECT_EQ(back.bytes, c.bytes);
    }
    // Every letter value in every position: bytes 00 10 83 10 51 87 20 92 8b 30 d3 8f ...
    // are the 6-bit values 0..63 in a row.
    std::string all;
    for (int v = 0; v < 64; v += 4) {
        // Four 6-bit values are packed into 24 bits and cut into three bytes. For v = 0 the values
        // 0, 1, 2, 3 give 0x001083, hence bytes 00 10 83.
        unsigned group = unsigned(v) << 18 | unsigned(v + 1) << 12 | unsigned(v + 2) << 6 | (v + 3);
        all += char(group >> 16);
        all += char(group >> 8 & 0xff);
        all += char(group & 0xff);
    }
    // The 48 bytes need no padding, and letter n must encode value n, so the output is the
    // alphabet itself.
    EXPECT_EQ(encode(all), std::string(my::alphabet, 64));
}

TEST(Base64, LengthsPaddingAndReservedSize) {
    // The returned size exceeds the text length by bytes % 3: 199 bytes give 268 characters and
    // 269, 200 give 268 and 270, 201 give 268 and 268.
    const struct {
        size_t bytes;
        size_t letters;  // before the padding
        size_t padding;
        int reserved;
    } cases[] = {{0, 0, 0, 0},       {1, 2, 2, 5},      {2, 3, 1, 6}, {3, 4, 0, 4},
                 {4, 6, 2, 9},       {5, 7, 1, 10},     {6, 8, 0, 8}, {199, 266, 2, 269},
                 {200, 267, 1, 270}, {201, 268, 0, 268}};
    std::mt19937 random(7);
    for (const auto& c : cases) {
        std::string bytes(c.bytes, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        // No valid size is negative, so -1 would show that encode never filled it in.
        int reserved = -1;
        std::string text = encode(bytes, &reserved);
        EXPECT_EQ(text.size(), c.letters + c.padding) << c.bytes;
        EXPECT_EQ(text.find('='), c.padding ? c.letters : std::string::npos) << c.bytes;
        EXPECT_EQ(text.substr(c.letters), std::string(c.padding, '=')) << c.bytes;
        EXPECT_EQ(reserved, c.reserved) << c.bytes;
        EXPECT_GE(reserved, static_cast<int>(text.size()));
        EXPECT_LE(reserved, static_cast<int>(text.size()) + 2);
        // Even the 268-character texts must stay on one line.
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        Decoded back = decode(text);
        EXPECT_TRUE(back.ok);
        EXPECT_EQ(back.bytes, bytes) << c.bytes;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Dropping 0, 1 or 2 leading bytes moves each remaining value to another place in its group of
    // three, and the lengths 256, 255 and 254 end in each kind of padding.
    for (size_t start = 0; start < 3; ++start) {
        std::string part = bytes.substr(start);
        EXPECT_EQ(decode(encode(part)).bytes, part);
    }
}

TEST(Base64, DecoderSkipsForeignCharactersAndStopsAtTheFirstPad) {
    std::string foo = toStoreLetters("Zm9v"), fo = toStoreLetters("Zm8=");
    const struct {
        std::string letters;
        std::string bytes;
    } cases[] = {
        {"", ""},
        {std::string(1, foo[0]) + "\n" + foo.substr(1, 2) + "\r\n " + foo[3], "foo"},
        {"\t" + foo + std::string(1, '\0') + "*", "foo"},
        {fo + foo, "fo"},  // nothing after the first "="
        {"=" + foo, ""},
        {"*!-.~", ""},
        // Without "=", the letters of an unfinished group are dropped.
        {foo + foo.substr(0, 1), "foo"},
        {foo + foo.substr(0, 2), "foo"},
        {foo + foo.substr(0, 3), "foo"},
    };
    for (const auto& c : cases) {
        // The captures show that skipping characters or dropping an unfinished group is silent,
        // unlike the error tested below.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        Decoded back = decode(c.letters);
        std::string err = testing::internal::GetCapturedStderr();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(back.ok) << c.letters;
        EXPECT_EQ(back.bytes, c.bytes) << c.letters;
        EXPECT_EQ(err, "");
        EXPECT_EQ(out, "");
    }
}

TEST(Base64, SingleLetterBeforePadIsTheOneError) {
    std::string foo = toStoreLetters("Zm9v");
    // One letter carries 6 bits and a byte needs 8, hence the 2 missing bits. The lone letter
    // comes first, then after a whole group, then after a line break with more letters behind the
    // pad.
    for (std::string letters : {foo.substr(0, 1) + "=", foo + foo.substr(1, 1) + "==",
                                foo + "\n" + foo.substr(2, 1) + "=" + foo}) {
        // The raw decoder reports on the standard error stream and counts one error.
        unsigned char buffer[16];
        // The 99 shows that the length is written even when decoding fails.
        unsigned int length = 99;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        int errors = my::_base64Decode(reinterpret_cast<const unsigned char*>(letters.data()),
                                       static_cast<unsigned int>(letters.size()), buffer, &length);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "base64Decode: encoding incomplete: at least 2 bits missing");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(errors, 1);
        // The first text has 2 characters and no whole group; the others have 7 and 11, with one
        // group of 3 bytes before the lone letter.
        EXPECT_EQ(length, letters.size() > 2 ? 3u : 0u) << "the bytes of the whole groups";

        // The allocating decoder adds its own line on the standard output and gives nothing.
        unsigned char* bytes = reinterpret_cast<unsigned char*>(1);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        int decoded = my::base64Decode(reinterpret_cast<const unsigned char*>(letters.data()),
                                       static_cast<unsigned int>(letters.size()), &bytes);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "base64Decode: encoding incomplete: at least 2 bits missing");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Base64Utils: error decoding");
        EXPECT_EQ(decoded, 0);
        // The pointer started out non-null, so the null was written by the decoder.
        EXPECT_EQ(bytes, nullptr);
    }
}

TEST(Base64, RawCodersWriteExactlyTheirOutput) {
    // Guard bytes behind the output must stay untouched.
    const unsigned char input[] = {0xde, 0xad, 0xbe, 0xef, 0x01};
    char letters[16];
    std::memset(letters, '#', sizeof letters);
    my::_base64Encode(input, 5, letters);
    EXPECT_EQ(std::strlen(letters), 8u);
    // Five bytes become 7 letters and a pad, the terminator takes index 8, and index 9 is the
    // first guard byte.
    EXPECT_EQ(letters[9], '#');

    unsigned char bytes[16];
    std::memset(bytes, 0xcc, sizeof bytes);
    unsigned int length = 0;
    EXPECT_EQ(my::_base64Decode(reinterpret_cast<unsigned char*>(letters), 8, bytes, &length), 0);
    ASSERT_EQ(length, 5u);
    EXPECT_EQ(std::memcmp(bytes, input, 5), 0);
    EXPECT_EQ(bytes[5], 0xcc);
}

TEST(Base64, RandomBuffersRoundTrip) {
    std::mt19937 random(2024);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 300, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        EXPECT_EQ(decode(encode(bytes)).bytes, bytes);
    }
}

// Whatever text comes in, decoding stays inside its buffer (checked by the sanitizer builds)
// and gives at most three bytes per four letters.
TEST(Base64, ArbitraryTextDecodesWithinBounds) {
    std::mt19937 random(99);
    for (int round = 0; round < 500; ++round) {
        // Lengths run from 0 to 63 and the characters can take any byte value, including zero and
        // '='.
        std::string letters(random() % 64, '\0');
        for (char& c : letters) c = static_cast<char>(random());
        unsigned char* bytes = nullptr;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        int length = my::base64Decode(reinterpret_cast<const unsigned char*>(letters.data()),
                                      static_cast<unsigned int>(letters.size()), &bytes);
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        // Multiplying both sides avoids rounding: 5 letters may give 3 bytes, since 12 <= 15.
        EXPECT_LE(length * 4, static_cast<int>(letters.size()) * 3);
        // A failed decode leaves null here, which free accepts.
        std::free(bytes);
    }
}

}  // namespace
