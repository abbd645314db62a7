/*
 * Draws sprites, sheet frames and nine-slice boxes in a running scene and checks single pixels of
 * the result, so loading, placing, scaling and tinting are tested together. A test writes its
 * small images into the Harness's assets directory, creates nodes from them by name, adds them to
 * the scene and calls step() before it reads pixels; a later change needs another step() to show.
 * Scene coordinates have y growing upwards, while frame rectangles in a sheet count y down from
 * the image's top. Places where nothing is drawn read as black.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Harness.h"
#include "TestAssets.h"

using namespace fw;
using testassets::writeFile;

namespace {

constexpr Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// A Harness with quad.png among its assets and an empty scene already running. The stage keeps a
// plain pointer to the scene and does not delete it.
struct SpriteStage {
    Harness h;
    Scene* scene;
    SpriteStage() {
        // In writing order: red top left, green top right, blue bottom left, white bottom right,
        // 20 x 10 pixels each. With four different colours a flip on either axis shows in a single
        // probe.
        const Rgba quadrants[4] = {kRed, kGreen, kBlue, kWhite};
        testassets::writeQuadrantPng(h.assetsDir() + "quad.png", 40, 20, quadrants);
        h.runScene(scene = Scene::create());
    }
};

TEST(Sprite, ShowsTheImageTheRightWayUpAroundItsAnchor) {
    SpriteStage s;
    Sprite* sprite = Sprite::create("quad.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    sprite->setPosition(100, 100);
    s.scene->addChild(sprite);
    s.h.step();
    // Covers x 80..120, y 90..110; the image's top row is drawn at the top.
    EXPECT_EQ(s.h.pixel(85, 105), kRed);
    // 115 is 35 pixels from the left edge at 80, and 105 is 5 below the top edge at 110. That is
    // right of the image's middle column, 20, and above its middle row, 10, so the top right
    // quadrant.
    EXPECT_EQ(s.h.pixel(115, 105), kGreen);
    EXPECT_EQ(s.h.pixel(85, 95), kBlue);
    EXPECT_EQ(s.h.pixel(115, 95), kWhite);
    EXPECT_EQ(s.h.pixel(78, 100), Rgba(0, 0, 0));
}

TEST(Sprite, ScalesFlipsAndFlattens) {
    // One scale, one point to look at and the colour expected there.
    struct Case {
        float sx, sy;
        Vec2 probe;
        Rgba expected;
    };
    // Scaling works about the anchor, here the centre, so a mirrored sprite still covers 80..120.
    // At scale -1, x = 85 shows image column 120 - 85 = 35, which is green. Both probes of the
    // doubled sprite lie outside the unscaled image, so they also prove that it grew.
    const Case cases[] = {
        {2, 2, {65, 115}, kRed},  // doubled: covers 60..140 x 80..120
        {2, 2, {135, 85}, kWhite},
        {-1, 1, {85, 105}, kGreen},         // mirrored: right half on the left
        {1, -1, {85, 105}, kBlue},          // upside down
        {0, 1, {100, 100}, Rgba(0, 0, 0)},  // edge-on: nothing drawn
    };
    for (const Case& c : cases) {
        SpriteStage s;
        Sprite* sprite = Sprite::create("quad.png");
        sprite->setPosition(100, 100);
        sprite->setScale(c.sx, c.sy);
        s.scene->addChild(sprite);
        s.h.step();
        EXPECT_EQ(s.h.pixel(static_cast<int>(c.probe.x), static_cast<int>(c.probe.y)), c.expected)
            << "scale " << c.sx << ", " << c.sy;
    }
}

TEST(Sprite, IsTintedByItsDisplayedColourAndOpacity) {
    SpriteStage s;
    testassets::writeSolidPng(s.h.assetsDir() + "white.png", 10, 10, kWhite);
    Node* parent = Node::create();
    // The child keeps its own full opacity; only with cascading on does the parent's 128 reach it.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    Sprite* tinted = Sprite::create("white.png");
    tinted->setColor({36, 58, 36});
    tinted->setPosition(50, 50);
    Sprite* faded = Sprite::create("white.png");
    faded->setPosition(150, 50);
    parent->addChild(faded);
    s.scene->addChild(tinted);
    s.scene->addChild(parent);
    s.h.step();
    // White multiplied by the tint gives the tint itself, so this can be compared exactly.
    EXPECT_EQ(s.h.pixel(50, 50), Rgba(36, 58, 36));
    Rgba half = s.h.pixel(150, 50);
    // White at opacity 128 over black comes to about 128; the margin of 2 allows for rounding in
    // the blend.
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.g, 128, 2);
}

TEST(Sprite, EnlargedImagesAreFilteredSmoothly) {
    SpriteStage s;
    testassets::writeStripesPng(s.h.assetsDir() + "stripes.png", 2, 1);  // black, white
    Sprite* sprite = Sprite::create("stripes.png");
    sprite->setAnchorPoint({0, 0});
    // The 2 x 1 image now covers 200 x 100 from the origin, with its pixel centres at x = 50 and x
    // = 150. A linear filter climbs from 0 to 255 between them, so over 80 columns fall within the
    // grey limits below.
    sprite->setScale(100);
    s.scene->addChild(sprite);
    s.h.step();
    // Nearest-neighbour scaling would jump from black to white at x = 100.
    int grey = 0;
    for (int x = 0; x < 200; ++x) {
        uint8_t v = s.h.pixel(x, 50).r;
        if (v > 20 && v < 235) ++grey;
    }
    EXPECT_GT(grey, 20);
}

TEST(Sprite, AMissingFileGivesNoSprite) {
    SpriteStage s;
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    // A file that exists but cannot be decoded must end like a missing one, with null.
    writeFile(s.h.assetsDir() + "junk.png", std::string("not an image"));
    EXPECT_EQ(Sprite::create("junk.png"), nullptr);
    EXPECT_EQ(Sprite::createWithFrameName("missing.png"), nullptr);
}

// Three frames of 20 x 10 cut from quad.png: its red, white and green quadrants. white.png gives
// no offset or source size, so these must be optional. trimmed.png stands for a 40 x 10 image
// whose empty margins were cut away, with what is left lying 5 right of the centre.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>red.png</key>
        <dict>
            <key>frame</key><string>{{0,0},{20,10}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceSize</key><string>{20,10}</string>
        </dict>
        <key>white.png</key>
        <dict>
            <key>frame</key><string>{{20,10},{20,10}}</string>
        </dict>
        <key>trimmed.png</key>
        <dict>
            <key>frame</key><string>{{20,0},{20,10}}</string>
            <key>offset</key><string>{5,0}</string>
            <key>sourceSize</key><string>{40,10}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>textureFileName</key><string>quad.png</string>
    </dict>
</dict>
</plist>
)";

TEST(SpriteFrames, ComeFromASheetAndItsTexture) {
    SpriteStage s;
    writeFile(s.h.assetsDir() + "sheet.plist", std::string(kSheet));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // No texture is passed, so the sheet's own metadata names it: quad.png.
    ASSERT_TRUE(cache->addSheet("sheet.plist"));
    EXPECT_EQ(cache->size(), 3u);
    SpriteFrame* white = cache->getFrame("white.png");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getRect(), Rect(20, 10, 20, 10));
    EXPECT_EQ(cache->getFrame("nothing.png"), nullptr);

    Sprite* sprite = Sprite::createWithFrameName("red.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    sprite->setPosition(50, 50);
    Sprite* trimmed = Sprite::createWithFrameName("trimmed.png");
    EXPECT_EQ(trimmed->getContentSize(), Size(40, 10)) << "the untrimmed size";
    trimmed->setPosition(200, 50);  // covers 180..220; the image sits 5 right of centre
    s.scene->addChild(sprite);
    s.scene->addChild(trimmed);
    s.h.step();
    EXPECT_EQ(s.h.pixel(50, 50), kRed);
    EXPECT_EQ(s.h.pixel(200, 50), kGreen);
    // The visible part is 20 wide around 205, so it covers 195..215. 188 is inside the sprite's
    // size but in the trimmed margin, and 212 would be bare if the offset were ignored, as the
    // image would then end at 210.
    EXPECT_EQ(s.h.pixel(188, 50), Rgba(0, 0, 0));
    EXPECT_EQ(s.h.pixel(212, 50), kGreen);

    // Switching frames: the disc turning from black to white.
    EXPECT_TRUE(sprite->setFrame("white.png"));
    EXPECT_FALSE(sprite->setFrame("nothing.png"));
    s.h.step();
    EXPECT_EQ(s.h.pixel(50, 50), kWhite) << "an unknown frame leaves the last one";
}

TEST(SpriteFrames, ASheetIsReadOnceUntilTheCacheIsEmptied) {
    SpriteStage s;
    const std::string plist = s.h.assetsDir() + "sheet.plist";
    writeFile(plist, std::string(kSheet));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSheet("sheet.plist"));
    SpriteFrame* white = cache->getFrame("white.png");
    // With both files gone, the second addSheet() can succeed only from what the cache remembers.
    std::filesystem::remove(plist);
    std::filesystem::remove(s.h.assetsDir() + "quad.png");
    // Puts the red frame under the name white.png. Adding the known sheet again must bring back
    // the very same frame object, so the cache has to keep it even while another holds its name.
    cache->addFrame(cache->getFrame("red.png"), "white.png");  // another sheet's frame
    ASSERT_TRUE(cache->addSheet("sheet.plist")) << "known: nothing is read again";
    EXPECT_EQ(cache->getFrame("white.png"), white) << "the sheet's own frames come back";
    EXPECT_EQ(cache->size(), 3u);

    // Emptying the cache also forgets which sheets were read, so the next call goes to the disk
    // and fails.
    cache->removeAll();
    EXPECT_FALSE(cache->addSheet("sheet.plist")) << "forgotten with the frames";
    EXPECT_EQ(cache->size(), 0u);
    writeFile(plist, std::string(kSheet));
    testassets::writeSolidPng(s.h.assetsDir() + "quad.png", 40, 20, kBlue);
    EXPECT_TRUE(cache->addSheet("sheet.plist")) << "a failed sheet is tried again";
}

TEST(SpriteFrames, TakeAnExplicitTextureAndRejectBrokenSheets) {
    SpriteStage s;
    writeFile(s.h.assetsDir() + "sheet.plist", std::string(kSheet));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    testassets::writeSolidPng(s.h.assetsDir() + "other.png", 40, 20, kBlue);
    // The texture given here wins over the one in the metadata: red.png is cut from the all-blue
    // image.
    ASSERT_TRUE(cache->addSheet("sheet.plist", "other.png"));
    Sprite* sprite = Sprite::createWithFrameName("red.png");
    sprite->setPosition(50, 50);
    s.scene->addChild(sprite);
    s.h.step();
    EXPECT_EQ(s.h.pixel(50, 50), kBlue);

    writeFile(s.h.assetsDir() + "broken.plist", std::string("<plist><dict><key>frames</key>"));
    // Well-formed, but without any frames, which counts as a failure too.
    writeFile(s.h.assetsDir() + "empty.plist", std::string("<plist><dict/></plist>"));
    EXPECT_FALSE(cache->addSheet("broken.plist", "other.png"));
    EXPECT_FALSE(cache->addSheet("empty.plist", "other.png"));
    // The sheet is already known with other.png, yet a texture that cannot be loaded must still
    // fail, so knowing the sheet's name alone is not enough.
    EXPECT_FALSE(cache->addSheet("sheet.plist", "missing.png"));
    EXPECT_FALSE(cache->addSheet("missing.plist"));
}

TEST(NineSliceSprite, StretchesTheMiddleAndKeepsTheCorners) {
    SpriteStage s;
    // 30 x 30: a 10-pixel red border round a white centre; the cap insets are the middle third.
    testassets::writeFramedPng(s.h.assetsDir() + "rect.png", 30, 10, kRed, kWhite);
    NineSliceSprite* box = NineSliceSprite::create("rect.png");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getOriginalSize(), Size(30, 30));
    box->setPreferredSize({200, 100});
    EXPECT_EQ(box->getContentSize(), Size(200, 100));
    box->setPosition(320, 568);  // covers 220..420 x 518..618
    s.scene->addChild(box);
    s.h.step();
    EXPECT_EQ(s.h.pixel(320, 568), kWhite);
    EXPECT_EQ(s.h.pixel(225, 523), kRed) << "corner";
    EXPECT_EQ(s.h.pixel(320, 523), kRed) << "bottom edge, 10 pixels thick";
    // 530 is 12 above the bottom edge at 518, just past the 10-pixel border. Had the border been
    // stretched with the box, from 30 to 100, it would be 33 thick and this would be red.
    EXPECT_EQ(s.h.pixel(320, 530), kWhite);
    EXPECT_EQ(s.h.pixel(415, 568), kRed) << "right edge";
    EXPECT_EQ(s.h.pixel(408, 568), kWhite);
    EXPECT_EQ(s.h.pixel(218, 568), Rgba(0, 0, 0));

    // Tinted, and its children follow its opacity.
    box->setColor({160, 192, 160});
    Label* caption = Label::create("ok", Harness::testFont(), 20);
    box->addChild(caption);
    // The box hands its opacity down without setCascadeOpacityEnabled(), and the caption's
    // displayed value follows at once, before any step.
    box->setOpacity(0);
    EXPECT_EQ(caption->getDisplayedOpacity(), 0);
    box->setOpacity(255);
    s.h.step();
    EXPECT_EQ(s.h.pixel(320, 540), Rgba(160, 192, 160));
}

TEST(NineSliceSprite, ABoxSmallerThanItsCornersShrinksThem) {
    SpriteStage s;
    testassets::writeFramedPng(s.h.assetsDir() + "rect.png", 30, 10, kRed, kWhite);
    NineSliceSprite* box = NineSliceSprite::create("rect.png");
    // Two 10-pixel corners need 20 in each direction and the box has 10, so they shrink to 5 each
    // and leave no room for the white centre. The box covers 95..105, and 94 checks that the
    // corners do not spill out.
    box->setPreferredSize({10, 10});
    box->setPosition(100, 100);
    s.scene->addChild(box);
    s.h.step();
    EXPECT_EQ(s.h.pixel(100, 100), kRed);
    EXPECT_EQ(s.h.pixel(94, 100), Rgba(0, 0, 0));
    EXPECT_EQ(NineSliceSprite::create("missing.png"), nullptr);
}

}  // namespace
