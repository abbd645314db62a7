/*
 * Turns a byte stream into a data file by replacing repeats with three-byte references.
 * packDataFile settles the marker, has packPayload build the tokens, then puts the signature and
 * three 32-bit words in front of them. packPayload walks the stream once; at each position it
 * takes the longest earlier repeat if that saves bytes, and otherwise emits one literal.
 */
#include "Packer.h"

#include <algorithm>

#include "ai/PackedData.h"

namespace {

constexpr std::size_t REFERENCE_BYTES = 3;
constexpr int BYTE_VALUES = 256;

struct Match {
    std::size_t length = 0;
    std::size_t distance = 0;
};

// Longest repeat of the bytes at `at` that starts 1..MAX_COPY_DISTANCE bytes back and does not
// run into itself; the nearest on a tie.
Match longestMatch(std::span<const std::uint8_t> stream, std::size_t at) {
    Match best;
    const std::size_t remaining = stream.size() - at;
    const std::size_t farthest = std::min(at, MAX_COPY_DISTANCE);
    for (std::size_t distance = 1; distance <= farthest; ++distance) {
        // Capping at `distance` keeps the source wholly before `at`: in a run of equal bytes,
        // distance 3 yields at most 3 bytes.
        const std::size_t limit = std::min({distance, MAX_COPY_LENGTH, remaining});
        if (limit <= best.length) continue;
        const std::uint8_t* from = stream.data() + at - distance;
        const std::uint8_t* to = stream.data() + at;
        std::size_t length = 0;
        while (length < limit && from[length] == to[length]) ++length;
        if (length > best.length) best = {length, distance};
    }
    return best;
}

std::size_t literalCost(std::span<const std::uint8_t> bytes, std::uint8_t marker) {
    std::size_t cost = 0;
    for (std::uint8_t b : bytes) cost += b == marker ? 2 : 1;
    return cost;
}

// Low byte first: 0x0102 is written as 02 01 00 00.
void putWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(word >> (8 * k)));
}

}  // namespace

std::uint8_t chooseMarker(std::span<const std::uint8_t> stream) {
    std::array<std::size_t, BYTE_VALUES> counts{};
    for (std::uint8_t b : stream) ++counts[b];
    return static_cast<std::uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
}

std::vector<std::uint8_t> packPayload(std::span<const std::uint8_t> stream, std::uint8_t marker) {
    std::vector<std::uint8_t> payload;
    std::size_t at = 0;
    while (at < stream.size()) {
        const Match m = longestMatch(stream, at);
        // Three ordinary bytes cost 3 and stay literals, while four become a reference. Two marker
        // bytes already cost 4 as literals, so they qualify too.
        if (m.length > 0 && literalCost(stream.subspan(at, m.length), marker) > REFERENCE_BYTES) {
            // Distances from the marker on are written one higher, skipping the marker value.
            const std::size_t d = m.distance < marker ? m.distance : m.distance + 1;
            // With marker 5, distance 4 is written as 4 and distance 5 as 6. A marker followed by
            // a marker can therefore only mean one literal marker byte.
            payload.insert(payload.end(), {marker, static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m.length)});
            at += m.length;
            continue;
        }
        payload.push_back(stream[at]);
        if (stream[at] == marker) payload.push_back(marker);
        ++at;
    }
    return payload;
}

std::vector<std::uint8_t> packDataFile(std::span<const std::uint8_t> stream, std::optional<std::uint8_t> marker) {
    const std::uint8_t mk = marker ? *marker : chooseMarker(stream);
    const std::vector<std::uint8_t> payload = packPayload(stream, mk);
    std::vector<std::uint8_t> file(PACKER_SIGNATURE.begin(), PACKER_SIGNATURE.end());
    putWord(file, static_cast<std::uint32_t>(stream.size()));
    putWord(file, static_cast<std::uint32_t>(PACKED_HEADER_BYTES + payload.size()));
    putWord(file, mk);
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}
