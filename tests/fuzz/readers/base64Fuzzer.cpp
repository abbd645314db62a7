// The store decodes what the settings file holds: any text, any length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unsigned char* decoded = nullptr;
    const int length = my::base64Decode(data, static_cast<unsigned int>(size), &decoded);
    if (decoded != nullptr && length > 0) {
        // Re-encoding what came out must work too.
        char* encoded = nullptr;
        my::base64Encode(decoded, static_cast<unsigned int>(length), &encoded);
        std::free(encoded);
    }
    std::free(decoded);
    return 0;
}
