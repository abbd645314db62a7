/*
 * Expands a byte-oriented packed format in which a marker byte introduces either a literal marker
 * or a back-reference into the output already written. Both entry points go through readHeader,
 * which checks the size fields before any payload byte is read, and then hand the resulting
 * PackedHeader to decodePayload. No state is kept between calls.
 */
#include "ai/PackedData.h"

namespace {

constexpr std::size_t DECODED_SIZE_FIELD = 0;
constexpr std::size_t PACKED_LENGTH_FIELD = 4;
constexpr std::size_t MARKER_FIELD = 8;

// The most a payload of n bytes can decode to: references of the longest length throughout.
std::size_t mostOutput(std::size_t n) {
    // A reference takes three bytes and the one or two left over can at best be literals, so 7
    // payload bytes give at most 2 * 255 + 1 = 511.
    constexpr std::size_t REFERENCE_BYTES = 3;
    return n / REFERENCE_BYTES * MAX_COPY_LENGTH + n % REFERENCE_BYTES;
}

std::uint32_t readWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t word = 0;
    // Runs from the highest byte down, as the field is little-endian; the caller must ensure that
    // four bytes exist at the offset.
    for (std::size_t k = PACKED_FIELD_BYTES; k-- > 0;) word = word << 8 | bytes[at + k];
    return word;
}

struct PackedHeader {
    DataStatus status;
    std::uint32_t decodedSize;
    std::uint8_t marker;
    std::span<const std::uint8_t> payload;
};

PackedHeader readHeader(std::span<const std::uint8_t> header) {
    PackedHeader h{DataStatus::READY, 0, 0, {}};
    if (header.size() < PACKED_HEADER_BYTES) {
        h.status = DataStatus::HEADER_TRUNCATED;
        return h;
    }
    const std::uint32_t decodedSize = readWord(header, DECODED_SIZE_FIELD);
    const std::uint32_t packedLength = readWord(header, PACKED_LENGTH_FIELD);
    const std::uint32_t marker = readWord(header, MARKER_FIELD);
    // The packed length includes the header, so the lower bound keeps the subtractions below from
    // wrapping. Bytes beyond the packed length are ignored.
    if (packedLength < PACKED_HEADER_BYTES || packedLength > header.size()) {
        h.status = DataStatus::PAYLOAD_TRUNCATED;
    } else if (marker > MAX_MARKER) {
        h.status = DataStatus::BAD_MARKER;
    } else if (decodedSize > MAX_DECODED_SIZE) {
        h.status = DataStatus::BAD_DECODED_SIZE;
    } else if (decodedSize > mostOutput(packedLength - PACKED_HEADER_BYTES)) {
        h.status = DataStatus::OUTPUT_SHORT;  // known before allocating for it
    } else {
        h.decodedSize = decodedSize;
        h.marker = static_cast<std::uint8_t>(marker);
        h.payload = header.subspan(PACKED_HEADER_BYTES, packedLength - PACKED_HEADER_BYTES);
    }
    return h;
}

// Writes are bounded by h.decodedSize, not output.size(), so callers must provide that much room.
// On failure the output may already be partly written.
DataStatus decodePayload(const PackedHeader& h, std::span<std::uint8_t> output) {
    const std::span<const std::uint8_t> in = h.payload;
    const std::size_t size = h.decodedSize;
    std::size_t i = 0, o = 0;
    while (i < in.size()) {
        if (in[i] != h.marker) {
            if (o == size) return DataStatus::OUTPUT_OVERFLOW;
            output[o++] = in[i++];
            continue;
        }
        if (in.size() - i < 2) return DataStatus::TOKEN_PAST_PAYLOAD;
        const std::uint8_t d = in[i + 1];
        if (d == h.marker) {
            if (o == size) return DataStatus::OUTPUT_OVERFLOW;
            output[o++] = h.marker;
            i += 2;
            continue;
        }
        if (in.size() - i < 3) return DataStatus::TOKEN_PAST_PAYLOAD;
        const std::size_t length = in[i + 2];
        // The marker value cannot serve as a distance, so larger values shift down by one: with
        // marker 10, d = 9 means 9 and d = 11 means 10.
        const std::size_t distance = d > h.marker ? d - 1u : d;
        i += 3;
        // An empty copy is accepted before its distance is checked, even a distance of 0.
        if (length == 0) continue;
        if (distance == 0 || distance > o) return DataStatus::BAD_REFERENCE;
        if (length > size - o) return DataStatus::OUTPUT_OVERFLOW;
        // Byte by byte from the front, so a distance below the length repeats the copied bytes.
        for (std::size_t k = 0; k < length; ++k, ++o) output[o] = output[o - distance];
    }
    return o == size ? DataStatus::READY : DataStatus::OUTPUT_SHORT;
}

}  // namespace

DecodeResult decodePackedData(std::span<const std::uint8_t> header, std::span<std::uint8_t> output) {
    const PackedHeader h = readHeader(header);
    if (h.status != DataStatus::READY || output.empty()) return {h.status, h.decodedSize};
    if (output.size() < h.decodedSize) return {DataStatus::OUTPUT_OVERFLOW, h.decodedSize};
    return {decodePayload(h, output), h.decodedSize};
}

DataStatus unpackDataFile(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& stream) {
    stream.clear();
    if (file.size() < PACKED_HEADER_OFFSET) return DataStatus::HEADER_TRUNCATED;
    const PackedHeader h = readHeader(file.subspan(PACKED_HEADER_OFFSET));
    if (h.status != DataStatus::READY) return h.status;
    stream.resize(h.decodedSize);
    // Called directly because decodePackedData would take an empty stream as a size query and
    // leave the payload unchecked.
    const DataStatus status = decodePayload(h, stream);
    if (status != DataStatus::READY) stream.clear();
    return status;
}
