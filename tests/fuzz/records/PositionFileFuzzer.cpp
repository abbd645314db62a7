// Position files are big and may come from anywhere (a copied or half-written run): decoding
// must stay in bounds, refuse with a reason or decode completely, and a decoded file must
// encode back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "PositionFile.h"

using namespace train;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::vector<PositionRecord> records;
    const std::string error = PositionFile::decode(bytes, records);
    if (!error.empty()) {
        if (!records.empty()) __builtin_trap();  // a refused file appends nothing
        return 0;
    }
    const std::vector<std::uint8_t> again = PositionFile::encode(records);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
    return 0;
}
