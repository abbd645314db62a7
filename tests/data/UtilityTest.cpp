/*
 * Checks that the rect and frame file names carry the largest art step not above the given size,
 * with 32 as the lowest step and 512 as the highest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/Utility.h"

namespace {

TEST(Utility, ArtNameSteps) {
    const float inf = std::numeric_limits<float>::infinity();
    // At 1080 pixels, 80 units are 135, which takes step 128, and 60 units are 101.25, which takes
    // 96. A NaN is not at or above any step, so 32 is expected.
    const struct {
        float size;
        int step;
    } cases[] = {
        {64, 64},
        {63.9f, 32},
        {600, 512},
        {0, 32},
        {-1, 32},
        {-inf, 32},
        {inf, 512},
        {std::nanf(""), 32},
        {512, 512},
        {511.99f, 448},
        {448, 448},
        {384, 384},
        {383.9f, 320},
        {320, 320},
        {256, 256},
        {192, 192},
        {191.9f, 128},
        {128, 128},
        {96, 96},
        {95.99f, 64},
        {32, 32},
        {1, 32},
        // 80 and 60 times the layout unit, at frame widths of 640 and 1080 pixels.
        {80.0f * 640 / 640, 64},
        {60.0f * 640 / 640, 32},
        {80.0f * 1080 / 640, 128},
        {60.0f * 1080 / 640, 96},
    };
    Utility* utility = Utility::getInstance();
    for (const auto& c : cases) {
        EXPECT_EQ(utility->getRectFilename(c.size), "rect" + std::to_string(c.step) + ".png")
            << c.size;
        EXPECT_EQ(utility->getFrameFilename(c.size), "frame" + std::to_string(c.step) + ".png")
            << c.size;
    }
    Utility::destroyInstance();
}

TEST(Utility, SingleInstance) {
    Utility* first = Utility::getInstance();
    EXPECT_EQ(Utility::getInstance(), first);
    Utility::destroyInstance();
    // Just non-null is checked, since a new object may get the old one's address.
    EXPECT_NE(Utility::getInstance(), nullptr);
    Utility::destroyInstance();
}

}  // namespace
