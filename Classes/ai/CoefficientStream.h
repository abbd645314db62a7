// The coefficient stream inside the data file: 16-bit values, high byte first, each byte
// exclusive-ored with the scramble key byte of its stream position modulo 8. The reader never
// reads past the end: once the stream is exhausted it returns 0 and says so.
//
// Layout of the values: the stage count N (2 or more), N-1 increasing stage plies below 60
// (ply 60 is implied), then for each stored stage its base term, its parity term and the
// canonical entries of its eleven tables (see PatternTables.h), every value four times the
// number the evaluation keeps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The data file and its packer agree on this key; changing it needs a new data file.
constexpr std::array<std::uint8_t, 8> COEFFICIENT_KEY = {0x5a, 0xc3, 0x17, 0x8e, 0x6b, 0xf4, 0x29, 0xd0};
constexpr int COEFFICIENT_BYTES = 2;
constexpr int COEFFICIENT_SCALE = 4;  // stream values are this many times the stored values

class CoefficientReader {
public:
    explicit CoefficientReader(std::span<const std::uint8_t> stream) : bytes(stream) {}

    // Next value, sign-extended; 0 when fewer than two bytes are left (exhausted() turns true).
    int readCoefficient();
    bool exhausted() const { return ranOut; }
    std::size_t remainingValues() const { return (bytes.size() - position) / COEFFICIENT_BYTES; }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    bool ranOut = false;
};

// Appends one value (taken modulo 2^16) in the reader's format.
void writeCoefficient(std::vector<std::uint8_t>& stream, int value);
