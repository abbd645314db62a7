/*
 * Stores position records as a fixed header followed by records of equal size, every number in
 * little-endian order. Encoding and decoding share one set of offsets, so the two directions
 * cannot drift apart. `write` encodes everything in memory before replacing the file; `read` loads
 * the file and lets `decode` check the header, then the length, then each record. Errors come back
 * as text, with an empty string for success.
 */
#include "PositionFile.h"

#include <algorithm>
#include <cstdio>

#include "FileBytes.h"

namespace train {

namespace {

constexpr std::uint8_t MAGIC[] = {'R', 'V', 'P', 'S'};
// A field's width is the distance to the next offset, so the version takes 6 - 4 = 2 bytes. Moving
// an offset also resizes the field before it.
constexpr std::size_t VERSION_AT = 4, SIZE_AT = 6, COUNT_AT = 8;
constexpr std::size_t MOVER_AT = 0, OPPONENT_AT = 8, SCORE_AT = 16, KIND_AT = 17, DEPTH_AT = 18,
                      PAD_AT = 19;
constexpr int MAX_MARGIN = 64;
// This has to name the highest label kind, since `recordFault` rejects anything above it.
constexpr auto LAST_KIND = PositionLabel::game;
constexpr int BITS_PER_BYTE = 8;

// Shifting byte by byte makes the layout independent of the host's byte order: 0x0114 in two bytes
// is written as 14 01.
void put(std::span<std::uint8_t> out, std::size_t at, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (BITS_PER_BYTE * i));
}

std::uint64_t get(std::span<const std::uint8_t> in, std::size_t at, std::size_t bytes) {
    std::uint64_t value = 0;
    // Each byte is widened to 64 bits before the shift; as an int it could not be moved into the
    // upper half.
    for (std::size_t i = 0; i < bytes; ++i)
        value |= std::uint64_t{in[at + i]} << (BITS_PER_BYTE * i);
    return value;
}

// Returns the first broken rule, or an empty string. `kind` and `pad` are the raw bytes from the
// file, so an unknown kind is reported by its number.
std::string recordFault(const PositionRecord& r, std::uint8_t kind, std::uint8_t pad) {
    if (r.mover & r.opponent) return "a square holds both sides' discs";
    if (kind > static_cast<std::uint8_t>(LAST_KIND))
        return "unknown label kind " + std::to_string(kind);
    if (r.score < -MAX_MARGIN || r.score > MAX_MARGIN)
        return "score " + std::to_string(r.score) + " beyond the board";
    if (pad != 0) return "a nonzero padding byte";
    if (r.kind == PositionLabel::none && (r.score != 0 || r.depth != 0))
        return "an unlabelled record with a score or depth";
    return {};
}

}  // namespace

std::vector<std::uint8_t> PositionFile::encode(std::span<const PositionRecord> records) {
    std::vector<std::uint8_t> out(HEADER_BYTES + RECORD_BYTES * records.size());
    std::copy(std::begin(MAGIC), std::end(MAGIC), out.begin());
    put(out, VERSION_AT, VERSION, SIZE_AT - VERSION_AT);
    put(out, SIZE_AT, RECORD_BYTES, COUNT_AT - SIZE_AT);
    put(out, COUNT_AT, records.size(), HEADER_BYTES - COUNT_AT);
    std::size_t at = HEADER_BYTES;
    for (const PositionRecord& r : records) {
        put(out, at + MOVER_AT, r.mover, OPPONENT_AT - MOVER_AT);
        put(out, at + OPPONENT_AT, r.opponent, SCORE_AT - OPPONENT_AT);
        // The cast keeps the bit pattern: -3 is stored as 253, and the cast in `decode` turns it
        // back into -3.
        out[at + SCORE_AT] = static_cast<std::uint8_t>(r.score);
        out[at + KIND_AT] = static_cast<std::uint8_t>(r.kind);
        out[at + DEPTH_AT] = r.depth;
        out[at + PAD_AT] = 0;
        at += RECORD_BYTES;
    }
    return out;
}

std::string PositionFile::decode(std::span<const std::uint8_t> bytes,
                                 std::vector<PositionRecord>& records) {
    if (bytes.size() < HEADER_BYTES)
        return "truncated: " + std::to_string(bytes.size()) + " bytes, less than a header";
    if (!std::equal(std::begin(MAGIC), std::end(MAGIC), bytes.begin()))
        return "not a position file (bad magic)";
    const std::uint64_t version = get(bytes, VERSION_AT, SIZE_AT - VERSION_AT);
    if (version != VERSION)
        return "version " + std::to_string(version) + ", not " + std::to_string(VERSION);
    const std::uint64_t size = get(bytes, SIZE_AT, COUNT_AT - SIZE_AT);
    if (size != RECORD_BYTES)
        return "records of " + std::to_string(size) + " bytes, not " + std::to_string(RECORD_BYTES);
    const std::uint64_t count = get(bytes, COUNT_AT, HEADER_BYTES - COUNT_AT);
    // The header length check above keeps this unsigned subtraction from wrapping round.
    const std::size_t body = bytes.size() - HEADER_BYTES;
    // Compared by division so that a huge count cannot overflow the product.
    if (body % RECORD_BYTES != 0 || body / RECORD_BYTES != count) {
        // A header of 3 records followed by two is "truncated"; followed by three and a few stray
        // bytes it is "trailing bytes".
        return (body / RECORD_BYTES < count ? "truncated: " : "trailing bytes: ") +
               std::to_string(count) + " records in the header, " + std::to_string(body) +
               " bytes after it";
    }
    std::vector<PositionRecord> read;
    // By now the count is known to match the bytes present, so a false header cannot ask for a
    // huge reservation.
    read.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = HEADER_BYTES + i * RECORD_BYTES;
        PositionRecord r;
        r.mover = get(bytes, at + MOVER_AT, OPPONENT_AT - MOVER_AT);
        r.opponent = get(bytes, at + OPPONENT_AT, SCORE_AT - OPPONENT_AT);
        r.score = static_cast<std::int8_t>(bytes[at + SCORE_AT]);
        r.kind = static_cast<PositionLabel>(bytes[at + KIND_AT]);
        r.depth = bytes[at + DEPTH_AT];
        const std::string fault = recordFault(r, bytes[at + KIND_AT], bytes[at + PAD_AT]);
        if (!fault.empty()) return "record " + std::to_string(i) + ": " + fault;
        read.push_back(r);
    }
    // Records are appended only once all have passed, so a failed decode leaves the caller's
    // vector as it was, and several files can be gathered into one.
    records.insert(records.end(), read.begin(), read.end());
    return {};
}

bool PositionFile::write(const std::string& path, std::span<const PositionRecord> records) {
    const std::vector<std::uint8_t> bytes = encode(records);
    return replaceFileWhole(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string PositionFile::read(const std::string& path, std::vector<PositionRecord>& records) {
    const FileBytes file = readFileBytes(path, MAX_FILE_BYTES);
    if (!file) return file.error;
    const std::string error = decode(*file.bytes, records);
    return error.empty() ? error : path + ": " + error;
}

// Discs are stored by mover and opponent, so the colour to move is not kept. Score, kind and depth
// stay as PositionRecord initialises them.
PositionRecord recordOf(const GamePosition& p) {
    PositionRecord r;
    r.mover = p.moverDiscs();
    r.opponent = p.opponentDiscs();
    return r;
}

}  // namespace train
