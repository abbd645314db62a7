/*
 * Converts between 16-bit values and scrambled byte pairs. Reading and writing apply the same
 * exclusive-or at the same stream position, so one undoes the other.
 */
#include "ai/CoefficientStream.h"

namespace {

constexpr std::size_t KEY_MASK = COEFFICIENT_KEY.size() - 1;
static_assert((COEFFICIENT_KEY.size() & KEY_MASK) == 0, "the key length must be a power of two");

std::uint8_t keyByte(std::size_t position) { return COEFFICIENT_KEY[position & KEY_MASK]; }

}  // namespace

int CoefficientReader::readCoefficient() {
    // position never passes the size, so this unsigned subtraction cannot wrap.
    if (bytes.size() - position < COEFFICIENT_BYTES) {
        ranOut = true;
        return 0;
    }
    const unsigned high = bytes[position] ^ keyByte(position);
    const unsigned low = bytes[position + 1] ^ keyByte(position + 1);
    position += COEFFICIENT_BYTES;
    // The int16 cast restores the sign: unscrambled bytes 0xff and 0xfc form 0xfffc, read as -4.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | low));
}

void writeCoefficient(std::vector<std::uint8_t>& stream, int value) {
    const auto bits = static_cast<std::uint16_t>(value);
    const std::size_t position = stream.size();
    stream.push_back(static_cast<std::uint8_t>((bits >> 8) ^ keyByte(position)));
    stream.push_back(static_cast<std::uint8_t>((bits & 0xff) ^ keyByte(position + 1)));
}
