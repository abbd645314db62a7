// The packed data file and its decompressor.
//
// File layout (multi-byte fields little-endian):
//   0   16 bytes  free for the writer's identification, never read
//   16  u32       decoded size in bytes
//   20  u32       packed length: the 12 header bytes at 16..27 plus the payload
//   24  u32       marker, a byte value 0..255
//   28  payload   tokens, read from the front:
//                 b (b != marker)        literal b
//                 marker marker          literal marker byte
//                 marker d n (d != mk)   copy n bytes (0..255) from distance d back in the
//                                        output, d - 1 when d is above the marker
//
// Decoding checks every token against the payload, the decoded size and the buffer, and
// accepts only a payload that produces exactly the decoded size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ai/CoefficientStream.h"
#include "ai/DataStatus.h"
#include "ai/PatternTables.h"
#include "engine/Types.h"

constexpr std::size_t PACKED_HEADER_OFFSET = 16;  // where decodePackedData's header starts
constexpr std::size_t PACKED_HEADER_BYTES = 12;   // decoded size, packed length, marker
constexpr std::size_t PACKED_FIELD_BYTES = 4;
constexpr std::uint32_t MAX_MARKER = 0xff;
constexpr std::size_t MAX_COPY_LENGTH = 0xff;
constexpr std::size_t MAX_COPY_DISTANCE = 0xfe;   // one distance value is taken by the marker

// No stage list needs more: the stage count, 60 stage plies and 60 stored stages.
constexpr std::size_t MAX_DECODED_SIZE =
    COEFFICIENT_BYTES * (1 + MAX_PLY + std::size_t{MAX_PLY} * STAGE_STREAM_VALUES);

struct DecodeResult {
    DataStatus status;
    std::uint32_t size;  // the decoded size from the header (0 when the header is unusable)
};

// `header` holds the file's bytes from offset 16 on. With an empty `output` only the header is
// read and checked; otherwise the payload is decoded into `output`, which must hold at least the
// decoded size. status READY means the whole payload decoded to exactly that size.
DecodeResult decodePackedData(std::span<const std::uint8_t> header, std::span<std::uint8_t> output);

// The whole start-up path for a file's bytes: skip the prefix, learn the size, allocate, decode.
// On failure `stream` is left empty.
DataStatus unpackDataFile(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& stream);
