// The nine-slice boxes: one white rounded square per size step, filled ("rect") and as an
// outline ("frame").

#include <gtest/gtest.h>

#include <string>

#include "AssetFiles.h"

namespace {

const int kSteps[] = {32, 64, 96, 128, 192, 256, 320, 384, 448, 512};

struct Box {
    const char* pattern;
    bool filled;
};
const Box kBoxes[] = {{"rect%d.png", true}, {"frame%d.png", false}};

std::string fileName(const char* pattern, int step) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, step);
    return name;
}

TEST(BoxImages, EveryStepHasItsSizeAndWhiteRoundedCorners) {
    for (const Box& box : kBoxes)
        for (int step : kSteps) {
            const std::string name = fileName(box.pattern, step);
            SCOPED_TRACE(name);
            const std::vector<uint8_t> png = assets::readFile(assets::resourcePath(name));
            EXPECT_EQ(assets::pngText(png, "Software"), "reversi_art (tools/art)");
            cairo_surface_t* image = assets::decodePng(png);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(cairo_image_surface_get_width(image), step);
            EXPECT_EQ(cairo_image_surface_get_height(image), step);
            // White everywhere, so that a tint gives exactly the tint's colour.
            bool allWhite = true;
            for (int y = 0; y < step; ++y)
                for (int x = 0; x < step; ++x) {
                    assets::Pixel p = assets::pixelAt(image, x, y);
                    allWhite = allWhite && p.r == p.a && p.g == p.a && p.b == p.a;
                }
            EXPECT_TRUE(allWhite);
            // Rounded corners, in proportion: a corner texel is empty, while the edge is
            // solid from a third of the side on (the nine-slice corners stay inside).
            for (auto [x, y] :
                 {std::pair{0, 0}, {step - 1, 0}, {0, step - 1}, {step - 1, step - 1}})
                EXPECT_EQ(assets::pixelAt(image, x, y).a, 0);
            for (int at = step / 3; at < step - step / 3; ++at) {
                EXPECT_EQ(assets::pixelAt(image, at, 0).a, 255) << at;
                EXPECT_EQ(assets::pixelAt(image, 0, at).a, 255) << at;
            }
            EXPECT_EQ(assets::pixelAt(image, step / 2, step / 2).a, box.filled ? 255 : 0);
            const double cornerReach = [&] {
                int x = 0;
                while (x < step && assets::pixelAt(image, x, 0).a < 128) ++x;
                return static_cast<double>(x) / step;
            }();
            EXPECT_GT(cornerReach, 0.03);
            EXPECT_LT(cornerReach, 1.0 / 3);
            cairo_surface_destroy(image);
        }
}

}  // namespace
