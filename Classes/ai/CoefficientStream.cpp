#include "ai/CoefficientStream.h"

namespace {

constexpr std::size_t KEY_MASK = COEFFICIENT_KEY.size() - 1;
static_assert((COEFFICIENT_KEY.size() & KEY_MASK) == 0, "the key length must be a power of two");

std::uint8_t keyByte(std::size_t position) { return COEFFICIENT_KEY[position & KEY_MASK]; }

}  // namespace

int CoefficientReader::readCoefficient() {
    if (stream_.size() - position_ < COEFFICIENT_BYTES) {
        exhausted_ = true;
        return 0;
    }
    const unsigned high = stream_[position_] ^ keyByte(position_);
    const unsigned low = stream_[position_ + 1] ^ keyByte(position_ + 1);
    position_ += COEFFICIENT_BYTES;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | low));
}

void writeCoefficient(std::vector<std::uint8_t>& stream, int value) {
    const auto bits = static_cast<std::uint16_t>(value);
    const std::size_t position = stream.size();
    stream.push_back(static_cast<std::uint8_t>((bits >> 8) ^ keyByte(position)));
    stream.push_back(static_cast<std::uint8_t>((bits & 0xff) ^ keyByte(position + 1)));
}
