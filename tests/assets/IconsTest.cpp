// The app's icons the art tool draws: a rounded one for menus and a page's tab, a full-bleed
// one for a phone's home screen, whose launcher may cut it to a circle.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AssetFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSize = 512;
// The house green (the background colour of the screens).
constexpr assets::Pixel kGreen{9, 173, 113, 255};
// A launcher's mask keeps at least the circle of 80% of the side.
constexpr double kSafeRadius = 0.4 * kSize;

bool same(const assets::Pixel& a, const assets::Pixel& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class Icons : public testing::Test {
  protected:
    void SetUp() override {
        // Each test a folder of its own: ctest runs them side by side.
        dir_ = fs::path(testing::TempDir()) /
               ("reversi-icons-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (image_) cairo_surface_destroy(image_);
        fs::remove_all(dir_);
    }

    int draw(const std::string& options) {
        const fs::path file = dir_ / "icon.png";
        const std::string command = "'" REVERSI_ART_TOOL "' --icon '" + file.string() + "' " +
                                    std::to_string(kSize) + options + " 2>/dev/null";
        const int status = std::system(command.c_str());
        if (status == 0) image_ = assets::decodePng(assets::readFile(file.string()));
        return status;
    }

    fs::path dir_;
    cairo_surface_t* image_ = nullptr;
};

TEST_F(Icons, TheRoundedIconLeavesItsCornersClear) {
    ASSERT_EQ(draw(""), 0);
    ASSERT_NE(image_, nullptr);
    EXPECT_EQ(assets::pixelAt(image_, 0, 0).a, 0);
    EXPECT_TRUE(same(assets::pixelAt(image_, kSize / 2, kSize / 10), kGreen));
}

TEST_F(Icons, TheFullBleedIconIsGreenToItsEdgesWithTheBoardInsideTheSafeCircle) {
    ASSERT_EQ(draw(" --full-bleed"), 0);
    ASSERT_NE(image_, nullptr);
    for (int at : {0, kSize - 1}) {
        EXPECT_TRUE(same(assets::pixelAt(image_, at, at), kGreen)) << at;
        EXPECT_TRUE(same(assets::pixelAt(image_, at, kSize - 1 - at), kGreen)) << at;
    }
    // Outside the safe circle only the green: nothing of the board is cut off. Inside, the
    // board's cells.
    int outside = 0, board = 0;
    for (int y = 0; y < kSize; y += 4)
        for (int x = 0; x < kSize; x += 4) {
            const double r = std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0);
            const bool green = same(assets::pixelAt(image_, x, y), kGreen);
            if (r > kSafeRadius && !green) ++outside;
            if (r < kSafeRadius / 2 && !green) ++board;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(board, 0);
}

TEST_F(Icons, AnUnknownOptionIsRefused) {
    EXPECT_NE(draw(" --round"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "icon.png"));
}

}  // namespace
