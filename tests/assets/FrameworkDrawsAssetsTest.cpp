// The assets on screen through the framework, as the title and game scenes use them: the
// sheet loads once the app's key is set, its frames draw with the screens' tints, and a box
// is a nine-slice image.

#include <gtest/gtest.h>

#include <cstdlib>

#include "Harness.h"
#include "fw/fw.h"
#include "reversi/TextureKey.h"

namespace {

// Serves both as tint and as expected colour: a white texel multiplied by the ink gives exactly
// the ink, so a correctly tinted icon reads back as 36, 58, 36.
constexpr fw::Rgb kInk{36, 58, 36};

const char* const kTitleFrames[] = {
    "disk_black.png",
    "disk_white.png",
    "disk_count_black.png",
    "disk_count_white.png",
    "flip.png",
    "circle.png",
    "icon_home.png",
    "icon_undo.png",
    "icon_arrow.png",
    "icon_tweet.png",
    "icon_lock.png",
    "star1.png",
    "star2.png",
    "star3.png",
    "se_on.png",
    "se_off.png",
};

class FrameworkDraws : public testing::Test {
  protected:
    // The archive key is static state shared by the whole process, so it is cleared before each
    // test as well as after. SheetLoadsOnlyWithTheAppKey relies on starting without one.
    void SetUp() override {
        fw::Files::getInstance()->addSearchDir(REVERSI_RESOURCES_DIR);
        fw::TextureArchive::clearKey();
    }
    // Destroying the cache drops the frames one test loaded, so the next has to load its own sheet
    // and cannot pass on leftovers.
    void TearDown() override {
        fw::SpriteFrameCache::destroyInstance();
        fw::TextureArchive::clearKey();
    }
    fw::Harness harness_{fw::Size{640, 1136}};
};

// Each colour channel may differ by up to the tolerance on its own; alpha is not compared. With
// 24, an expected red of 40 accepts 16 to 64.
bool near(fw::Rgba pixel, fw::Rgb colour, int tolerance) {
    return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
           std::abs(pixel.b - colour.b) <= tolerance;
}

TEST_F(FrameworkDraws, SheetLoadsOnlyWithTheAppKey) {
    auto* cache = fw::SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSheet("game.plist"));  // no key yet
    fw::TextureArchive::Key wrong = reversi::TEXTURE_KEY;
    // Flips a single bit in the last of the four key words, so even a nearly right key has to be
    // refused.
    wrong[3] ^= 0x100u;
    fw::TextureArchive::setKey(wrong);
    EXPECT_FALSE(cache->addSheet("game.plist"));
    EXPECT_EQ(cache->getFrame("disk_black.png"), nullptr);

    // The title scene hands the key over in four parts.
    for (int part = 0; part < 4; ++part)
        fw::TextureArchive::setKeyPart(part, reversi::TEXTURE_KEY[static_cast<size_t>(part)]);
    ASSERT_TRUE(cache->addSheet("game.plist"));
    for (const char* name : kTitleFrames) EXPECT_NE(cache->getFrame(name), nullptr) << name;
    // Without this the frames of game.plist would stay cached, and star1.png would still be found
    // below although Game.plist does not list it.
    cache->removeAll();
    ASSERT_TRUE(cache->addSheet("Game.plist"));
    EXPECT_NE(cache->getFrame("disk_white.png"), nullptr);
    EXPECT_EQ(cache->getFrame("star1.png"), nullptr);
}

TEST_F(FrameworkDraws, FramesShowAsTheScreensTintThem) {
    fw::TextureArchive::setKey(reversi::TEXTURE_KEY);
    ASSERT_TRUE(fw::SpriteFrameCache::getInstance()->addSheet("game.plist"));
    fw::Scene* scene = fw::Scene::create();
    // An opaque white ground makes a missing icon show: its pixel would read 255 where the ink's
    // red is 36.
    scene->addChild(fw::ColorLayer::create(fw::Rgba{255, 255, 255, 255}));
    struct Placed {
        const char* frame;
        fw::Vec2 at;
        fw::Rgb tint;
        fw::Rgb expected;
    };
    const Placed placed[] = {
        // The house's wall under the roof, tinted with the ink as the buttons do.
        {"icon_home.png", {100, 100}, kInk, kInk},
        {"disk_black.png", {300, 300}, {255, 255, 255}, {40, 46, 42}},
        {"disk_white.png", {400, 300}, {255, 255, 255}, {243, 245, 241}},
        {"flip.png", {500, 500}, {9, 173, 113}, {9, 173, 113}},
    };
    for (const Placed& p : placed) {
        fw::Sprite* sprite = fw::Sprite::createWithFrameName(p.frame);
        ASSERT_NE(sprite, nullptr) << p.frame;
        sprite->setPosition(p.at);
        sprite->setColor(p.tint);
        scene->addChild(sprite);
    }
    // The scene has to run before any pixel is read; the second loop then samples each sprite at
    // the position it was given.
    harness_.runScene(scene);
    for (const Placed& p : placed) {
        fw::Rgba got = harness_.pixel(static_cast<int>(p.at.x), static_cast<int>(p.at.y));
        EXPECT_TRUE(near(got, p.expected, 24))
            << p.frame << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

TEST_F(FrameworkDraws, BoxesAreNineSliceImagesOfTheirStep) {
    for (int step : {32, 64, 128, 512}) {
        // Neither sheet nor key is loaded in this test, so the box images must open as plain
        // files.
        fw::NineSliceSprite* box =
            fw::NineSliceSprite::create("rect" + std::to_string(step) + ".png");
        ASSERT_NE(box, nullptr) << step;
        EXPECT_EQ(box->getOriginalSize().width, step);
        EXPECT_EQ(box->getOriginalSize().height, step);
    }
}

}  // namespace
