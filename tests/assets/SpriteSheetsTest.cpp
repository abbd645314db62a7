// The sprite sheets: every frame the screens name is listed, lies in the atlas, has a size
// that fits where the screens put it, and is drawn for the tint the screens give it.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "AssetFiles.h"
#include "fw/TextureArchive.h"
#include "reversi/TextureKey.h"

namespace {

// How the screens colour a frame.
enum class Look {
    Tinted,  // drawn white: the screens multiply it by the ink or the grid colour
    Dark,    // the black disc
    Light,   // the white disc
    Gold,    // stars, shown as drawn
};

struct FrameCase {
    const char* name;
    int minWidth, maxWidth, minHeight, maxHeight;  // at a 640-pixel-wide screen
    Look look;
    bool gameScene;  // the game scene's own sheet lists it too
};

// Bounds from the layouts: a board cell is 74 x 74; the counter boxes are 72 high; the
// buttons are 84 x 92 with the icon centred 56 from the bottom over a caption; level cells
// are 88 x 92 with the stars centred 16 from the bottom; the sound toggle is 84 x 84.
const FrameCase kFrames[] = {
    {"disk_black.png", 60, 72, 60, 72, Look::Dark, true},
    {"disk_white.png", 60, 72, 60, 72, Look::Light, true},
    {"disk_count_black.png", 36, 64, 36, 64, Look::Dark, true},
    {"disk_count_white.png", 36, 64, 36, 64, Look::Light, true},
    {"flip.png", 12, 40, 12, 40, Look::Tinted, true},
    {"circle.png", 6, 16, 6, 16, Look::Tinted, true},
    {"icon_home.png", 32, 72, 32, 72, Look::Tinted, true},
    {"icon_undo.png", 32, 72, 32, 72, Look::Tinted, true},
    {"icon_arrow.png", 32, 72, 32, 72, Look::Tinted, false},
    {"icon_tweet.png", 32, 72, 32, 72, Look::Tinted, false},
    {"icon_lock.png", 24, 72, 24, 72, Look::Tinted, false},
    {"star1.png", 48, 88, 16, 32, Look::Gold, false},
    {"star2.png", 48, 88, 16, 32, Look::Gold, false},
    {"star3.png", 48, 88, 16, 32, Look::Gold, false},
    {"se_on.png", 32, 80, 32, 80, Look::Tinted, false},
    {"se_off.png", 32, 80, 32, 80, Look::Tinted, false},
};

struct Rect {
    int x, y, w, h;
};

struct Sheet {
    std::map<std::string, Rect> frames;
    std::string texture;
    int width = 0, height = 0;
};

::testing::AssertionResult loadSheet(const std::string& name, Sheet& sheet) {
    assets::Plist plist;
    std::string error;
    if (!assets::loadPlist(assets::resourcePath(name), plist, error))
        return ::testing::AssertionFailure() << error;
    const assets::Plist* frames = plist.find("frames");
    const assets::Plist* meta = plist.find("metadata");
    if (!frames || frames->kind != assets::Plist::Kind::Dict || !meta)
        return ::testing::AssertionFailure() << name << ": no frames or metadata";
    for (const auto& [frameName, entry] : frames->dict) {
        const assets::Plist* frame = entry.find("frame");
        const assets::Plist* rotated = entry.find("rotated");
        const assets::Plist* sourceSize = entry.find("sourceSize");
        Rect r{};
        int sw = 0, sh = 0;
        if (!frame || !assets::parseRect(frame->text, r.x, r.y, r.w, r.h))
            return ::testing::AssertionFailure() << frameName << ": bad frame rectangle";
        if (rotated && rotated->text != "false")
            return ::testing::AssertionFailure() << frameName << ": rotated";
        if (!sourceSize || !assets::parseSize(sourceSize->text, sw, sh) || sw != r.w || sh != r.h)
            return ::testing::AssertionFailure() << frameName << ": source size differs";
        sheet.frames[frameName] = r;
    }
    const assets::Plist* texture = meta->find("textureFileName");
    const assets::Plist* size = meta->find("size");
    if (!texture || !size || !assets::parseSize(size->text, sheet.width, sheet.height))
        return ::testing::AssertionFailure() << name << ": no texture name or size";
    sheet.texture = texture->text;
    return ::testing::AssertionSuccess();
}

class SpriteSheets : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(loadSheet("game.plist", all_));
        ASSERT_TRUE(loadSheet("Game.plist", gameScene_));
        std::vector<uint8_t> png;
        ASSERT_EQ(fw::TextureArchive::open(assets::readFile(assets::resourcePath(all_.texture)),
                                   reversi::TEXTURE_KEY, png),
                  fw::TextureArchive::Result::Ok);
        atlas_ = assets::decodePng(png);
        ASSERT_NE(atlas_, nullptr);
    }
    void TearDown() override {
        if (atlas_) cairo_surface_destroy(atlas_);
    }

    Sheet all_, gameScene_;
    cairo_surface_t* atlas_ = nullptr;
};

TEST_F(SpriteSheets, TitleSheetListsEveryFrameAndNothingElse) {
    std::set<std::string> expected, listed;
    for (const FrameCase& f : kFrames) expected.insert(f.name);
    for (const auto& [name, rect] : all_.frames) listed.insert(name);
    EXPECT_EQ(listed, expected);
}

TEST_F(SpriteSheets, GameSceneSheetListsItsFramesOverTheSameAtlas) {
    EXPECT_EQ(gameScene_.texture, all_.texture);
    EXPECT_EQ(gameScene_.width, all_.width);
    EXPECT_EQ(gameScene_.height, all_.height);
    for (const FrameCase& f : kFrames) {
        SCOPED_TRACE(f.name);
        auto it = gameScene_.frames.find(f.name);
        ASSERT_EQ(it != gameScene_.frames.end(), f.gameScene);
        if (!f.gameScene) continue;
        const Rect& mine = it->second;
        const Rect& theirs = all_.frames.at(f.name);
        EXPECT_EQ(std::tie(mine.x, mine.y, mine.w, mine.h),
                  std::tie(theirs.x, theirs.y, theirs.w, theirs.h));
    }
}

TEST_F(SpriteSheets, AtlasHasTheListedSizeAndHoldsFramesApart) {
    EXPECT_EQ(all_.texture, "game.pvr.ccz");
    EXPECT_EQ(cairo_image_surface_get_width(atlas_), all_.width);
    EXPECT_EQ(cairo_image_surface_get_height(atlas_), all_.height);
    for (const auto& [name, r] : all_.frames) {
        EXPECT_TRUE(r.x >= 1 && r.y >= 1 && r.x + r.w < all_.width && r.y + r.h < all_.height)
            << name;
        for (const auto& [other, o] : all_.frames) {
            if (other <= name) continue;
            // At least one texel of empty space between frames, so filtering never mixes them.
            bool apart = r.x + r.w < o.x || o.x + o.w < r.x || r.y + r.h < o.y || o.y + o.h < r.y;
            EXPECT_TRUE(apart) << name << " and " << other;
        }
    }
}

TEST_F(SpriteSheets, FramesFitTheirPlacesOnScreen) {
    for (const FrameCase& f : kFrames) {
        const Rect& r = all_.frames.at(f.name);
        EXPECT_TRUE(r.w >= f.minWidth && r.w <= f.maxWidth && r.h >= f.minHeight &&
                    r.h <= f.maxHeight)
            << f.name << " is " << r.w << " x " << r.h;
    }
    // Discs are round: a flip turns them edge-on about their own centre.
    for (const char* disc : {"disk_black.png", "disk_white.png", "disk_count_black.png",
                             "disk_count_white.png", "flip.png", "circle.png"})
        EXPECT_EQ(all_.frames.at(disc).w, all_.frames.at(disc).h) << disc;
}

TEST_F(SpriteSheets, FramesAreDrawnForTheirTint) {
    for (const FrameCase& f : kFrames) {
        SCOPED_TRACE(f.name);
        const Rect& r = all_.frames.at(f.name);
        int covered = 0, white = 0;
        double lightness = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                assets::Pixel p = assets::pixelAt(atlas_, x, y);
                if (p.a == 0) continue;
                ++covered;
                if (p.r == p.a && p.g == p.a && p.b == p.a) ++white;
                if (p.a == 255) lightness += (p.r + p.g + p.b) / (3.0 * 255);
            }
        // Something is drawn, and the frame is no full square block.
        EXPECT_GT(covered, r.w * r.h / 8);
        EXPECT_LT(covered, r.w * r.h);
        int opaque = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) opaque += assets::pixelAt(atlas_, x, y).a == 255;
        ASSERT_GT(opaque, 0);
        const double meanLightness = lightness / opaque;
        switch (f.look) {
            case Look::Tinted:
                EXPECT_EQ(white, covered);
                break;
            case Look::Dark:
                EXPECT_LT(meanLightness, 0.35);
                break;
            case Look::Light:
                EXPECT_GT(meanLightness, 0.8);
                break;
            case Look::Gold:
                EXPECT_LT(white, covered / 2);
                break;
        }
    }
}

TEST_F(SpriteSheets, StarFramesLightOneTwoAndThreeStars) {
    // Gold texels: clearly more red than blue. Each lit star adds about the same amount.
    int gold[3] = {};
    for (int n = 1; n <= 3; ++n) {
        const Rect& r = all_.frames.at("star" + std::to_string(n) + ".png");
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                assets::Pixel p = assets::pixelAt(atlas_, x, y);
                if (p.a > 128 && p.r > p.b + 80) ++gold[n - 1];
            }
    }
    ASSERT_GT(gold[0], 0);
    EXPECT_NEAR(gold[1], 2 * gold[0], gold[0] / 5);
    EXPECT_NEAR(gold[2], 3 * gold[0], gold[0] / 5);
}

}  // namespace
