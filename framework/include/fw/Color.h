/*
 * Plain 8-bit-per-channel colour values, opaque white by default, that convert both ways: an Rgb
 * becomes an Rgba implicitly, while going back takes rgb(), which drops the alpha.
 */
#pragma once

#include <cstdint>

namespace fw {

struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Rgb&) const = default;
};

struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Rgba() = default;
    constexpr Rgba(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Rgba(Rgb c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr Rgb rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Rgba&) const = default;
};

}  // namespace fw
