// Training positions in a compact file: each board as the discs of the side to move and of
// its opponent, with an optional label. Tens of millions of them fit in a few hundred MB.
//
//   header, 16 bytes: "RVPS", u16 version (1), u16 record size (20), u64 record count
//   record, 20 bytes: u64 mover discs, u64 opponent discs (bit 8*y + x, a1 = bit 0),
//                     i8 score (the mover's final margin, -64..64), u8 kind (PositionLabel),
//                     u8 depth (the search depth of a searched label, else 0), u8 zero
//
// Every number is little-endian, written byte by byte, whatever the machine. An unlabelled
// record has kind `none` and score and depth 0. A reader refuses a file whose header, size or
// any record is not as written here, naming the first fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/GamePosition.h"

namespace train {

enum class PositionLabel : std::uint8_t {
    none = 0,
    exact = 1,   // solved exactly
    search = 2,  // a mid-game search of the recorded depth
    game = 3,    // the final margin of the game it was played in
};

struct PositionRecord {
    std::uint64_t mover = 0, opponent = 0;
    std::int8_t score = 0;
    PositionLabel kind = PositionLabel::none;
    std::uint8_t depth = 0;
    friend bool operator==(const PositionRecord&, const PositionRecord&) = default;
};

class PositionFile {
  public:
    static constexpr std::uint16_t VERSION = 1;
    static constexpr std::size_t HEADER_BYTES = 16;
    static constexpr std::size_t RECORD_BYTES = 20;
    // 13 million positions: more than every generated one of a whole run.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{256} << 20;

    static std::vector<std::uint8_t> encode(std::span<const PositionRecord> records);
    // The records of `bytes` appended to `records`; the error ("" when read) says what is
    // wrong, and nothing is appended then.
    static std::string decode(std::span<const std::uint8_t> bytes,
                              std::vector<PositionRecord>& records);

    // Written under a temporary name and renamed, so that a file of this name is complete.
    static bool write(const std::string& path, std::span<const PositionRecord> records);
    // The error names the path.
    static std::string read(const std::string& path, std::vector<PositionRecord>& records);
};

// The record of a position for its side to move, unlabelled.
PositionRecord recordOf(const GamePosition& p);

}  // namespace train
