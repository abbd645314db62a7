/*
 * Feeds hand-built byte streams to the decoder of packed data and pins each refusal to its own
 * status. A payload mixes literal bytes, doubled markers and references made of marker, distance
 * and length; header() puts three little-endian words in front of it. The cases go from single
 * tokens through size queries and broken headers to a whole file. Buffers filled with GUARD show
 * where the decoder wrote.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/PackedData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first: 0x100 goes out as 00 01 00 00.
void putWord(Bytes& out, std::uint32_t word) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(word >> (8 * k)));
}

// The bytes from file offset 16 on: decoded size, packed length, marker, payload.
Bytes header(std::uint32_t decodedSize, std::uint32_t marker, const Bytes& payload) {
    Bytes h;
    putWord(h, decodedSize);
    // The packed length counts the twelve header bytes as well, so a payload of 3 bytes gives 15.
    putWord(h, static_cast<std::uint32_t>(PACKED_HEADER_BYTES + payload.size()));
    putWord(h, marker);
    h.insert(h.end(), payload.begin(), payload.end());
    return h;
}

struct DecodeCase {
    const char* name;
    std::uint8_t marker;
    Bytes payload;
    std::uint32_t decodedSize;
    DataStatus status;
    Bytes output;  // when the status is READY
};

// A distance byte equal to the marker would read as a literal marker, so distances from the marker
// up are written one higher. With marker 2, the bytes 2 4 3 go back 4 - 1 = 3 and copy 3 bytes. A
// distance below the length reads bytes the same reference has just written: after a 7, distance 1
// and length 4 give four more 7s.
const DecodeCase DECODE_CASES[] = {
    {"literals", 0x80, {1, 2, 3}, 3, DataStatus::READY, {1, 2, 3}},
    {"marker pair is one marker byte", 0x80, {1, 0x80, 0x80, 2}, 3, DataStatus::READY, {1, 0x80, 2}},
    {"marker 0 makes a zero byte cost two", 0, {0, 0, 5, 0, 0}, 3, DataStatus::READY, {0, 5, 0}},
    {"distance below the marker as written", 0x80, {1, 2, 3, 0x80, 3, 3}, 6, DataStatus::READY, {1, 2, 3, 1, 2, 3}},
    {"distance above the marker is one less", 2, {5, 6, 7, 2, 4, 3}, 6, DataStatus::READY, {5, 6, 7, 5, 6, 7}},
    {"distance just above the marker", 2, {5, 6, 7, 2, 3, 2}, 5, DataStatus::READY, {5, 6, 7, 6, 7}},
    {"length 0 outputs nothing", 0x80, {1, 0x80, 1, 0, 2}, 2, DataStatus::READY, {1, 2}},
    {"distance below length repeats", 0x80, {7, 0x80, 1, 4}, 5, DataStatus::READY, {7, 7, 7, 7, 7}},
    {"marker alone at the end", 0x80, {1, 0x80}, 2, DataStatus::TOKEN_PAST_PAYLOAD, {}},
    {"reference cut after its distance", 0x80, {1, 0x80, 1}, 2, DataStatus::TOKEN_PAST_PAYLOAD, {}},
    {"literal beyond the decoded size", 0x80, {1, 2, 3}, 2, DataStatus::OUTPUT_OVERFLOW, {}},
    {"marker literal beyond the size", 0x80, {1, 0x80, 0x80}, 1, DataStatus::OUTPUT_OVERFLOW, {}},
    {"reference beyond the decoded size", 0x80, {1, 0x80, 1, 5}, 4, DataStatus::OUTPUT_OVERFLOW, {}},
    {"reference before the start", 0x80, {1, 0x80, 2, 1}, 2, DataStatus::BAD_REFERENCE, {}},
    {"reference of distance 0", 0x80, {1, 0x80, 0, 1}, 2, DataStatus::BAD_REFERENCE, {}},
    {"payload short of the size", 0x80, {1, 2, 3}, 5, DataStatus::OUTPUT_SHORT, {}},
};

constexpr std::size_t GUARD_BYTES = 16;
constexpr std::uint8_t GUARD = 0xee;

TEST(PackedData, DecodesTokensAndRefusesBadOnesWithinItsBuffer) {
    for (const DecodeCase& c : DECODE_CASES) {
        SCOPED_TRACE(c.name);
        const Bytes h = header(c.decodedSize, c.marker, c.payload);
        // The buffer is longer than the decoded size, so the decoder has to stop at the size in
        // the header, not at the end of the span.
        Bytes out(c.decodedSize + GUARD_BYTES, GUARD);
        const DecodeResult r = decodePackedData(h, out);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.size, c.decodedSize);
        for (std::size_t i = c.decodedSize; i < out.size(); ++i) ASSERT_EQ(out[i], GUARD) << "wrote past the size";
        if (c.status == DataStatus::READY) {
            EXPECT_EQ(Bytes(out.begin(), out.begin() + c.decodedSize), c.output);
        }
    }
}

// Fifteen bytes are at most five references of 255 bytes, 1275 in all, so 1234 is not beyond what
// such a payload could claim. Decoding it would give seven 7s and then a lone marker.
TEST(PackedData, WithoutOutputReadsOnlyTheHeader) {
    // A payload that would fail to decode: the size query does not look at it.
    const DecodeResult r = decodePackedData(header(1234, 7, Bytes(15, 7)), {});
    EXPECT_EQ(r.status, DataStatus::READY);
    EXPECT_EQ(r.size, 1234u);
}

TEST(PackedData, RefusesAnOutputBufferSmallerThanTheDecodedSize) {
    Bytes out(2, GUARD);
    const DecodeResult r = decodePackedData(header(3, 0x80, {1, 2, 3}), std::span(out).first(2));
    EXPECT_EQ(r.status, DataStatus::OUTPUT_OVERFLOW);
    // The refusal comes before the first write, even though two of the three bytes would fit.
    EXPECT_EQ(out, Bytes(2, GUARD));
}

struct HeaderCase {
    const char* name;
    Bytes bytes;
    DataStatus status;
};

Bytes withField(Bytes h, std::size_t at, std::uint32_t word) {
    for (int k = 0; k < 4; ++k) h[at + k] = static_cast<std::uint8_t>(word >> (8 * k));
    return h;
}

TEST(PackedData, RefusesBadHeaders) {
    // 14 bytes, 12 of header and 2 of payload, so a packed length of 15 is one too many. Two
    // payload bytes cannot hold a three-byte reference, which puts a decoded size of 3 out of
    // reach.
    const Bytes good = header(2, 0x80, {1, 2});
    const HeaderCase cases[] = {
        {"no bytes", {}, DataStatus::HEADER_TRUNCATED},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 11), DataStatus::HEADER_TRUNCATED},
        {"packed length below the header", withField(good, 4, 11), DataStatus::PAYLOAD_TRUNCATED},
        {"packed length past the end", withField(good, 4, 15), DataStatus::PAYLOAD_TRUNCATED},
        {"packed length of 4 GiB", withField(good, 4, 0xffffffffu), DataStatus::PAYLOAD_TRUNCATED},
        {"marker above a byte", withField(good, 8, 0x100), DataStatus::BAD_MARKER},
        {"decoded size beyond any stage list", withField(good, 0, MAX_DECODED_SIZE + 1), DataStatus::BAD_DECODED_SIZE},
        {"decoded size beyond what the payload can make", withField(good, 0, 3), DataStatus::OUTPUT_SHORT},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodePackedData(c.bytes, {}).status, c.status);
        Bytes out(16, GUARD);
        EXPECT_EQ(decodePackedData(c.bytes, out).status, c.status);
        EXPECT_EQ(out, Bytes(16, GUARD));
    }
}

TEST(PackedData, UnpacksAWholeFileAndEmptiesTheStreamOnFailure) {
    Bytes file(PACKED_HEADER_OFFSET, 'x');
    const Bytes h = header(4, 0x80, {9, 0x80, 1, 3});
    file.insert(file.end(), h.begin(), h.end());
    Bytes stream = {1, 2, 3};
    EXPECT_EQ(unpackDataFile(file, stream), DataStatus::READY);
    EXPECT_EQ(stream, (Bytes{9, 9, 9, 9}));

    // The packed length in the header still counts the lost byte, so the file is refused for its
    // length and not for the cut token.
    file.pop_back();  // the reference loses its length byte
    EXPECT_EQ(unpackDataFile(file, stream), DataStatus::PAYLOAD_TRUNCATED);
    EXPECT_TRUE(stream.empty());
    EXPECT_EQ(unpackDataFile(Bytes(PACKED_HEADER_OFFSET - 1, 0), stream), DataStatus::HEADER_TRUNCATED);
}

}  // namespace
