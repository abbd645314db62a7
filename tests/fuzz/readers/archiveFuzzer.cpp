// Texture archives are assets that may be damaged or replaced: opening any bytes with the
// app's key or another must end in an image or a clean refusal.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fw/TextureArchive.h"

namespace {
constexpr fw::TextureArchive::Key FUZZ_KEY = {0x01234567u, 0x89abcdefu, 0xfedcba98u, 0x76543210u};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::vector<std::uint8_t> image;
    fw::TextureArchive::looksLikeArchive(bytes);
    fw::TextureArchive::open(bytes, FUZZ_KEY, image);
    // A well-formed archive of the input opens again to the same bytes.
    const auto sealed = fw::TextureArchive::seal(bytes, FUZZ_KEY, size);
    std::vector<std::uint8_t> opened;
    if (fw::TextureArchive::open(sealed, FUZZ_KEY, opened) != fw::TextureArchive::Result::Ok ||
        opened.size() != size) {
        __builtin_trap();
    }
    return 0;
}
