/*
 * Checks how a text node measures itself, when it redraws its texture, which pixels it puts on
 * screen and what is left when its font is missing. Every test constructs a Harness before
 * creating any label. Tests that depend on frames or pixels also place the label in a Scene and
 * pass it to runScene before stepping or reading back. Sizes are compared between labels instead
 * of with fixed numbers, so the expectations do not hold the test font's exact metrics.
 */
#include <gtest/gtest.h>

#include "Harness.h"

using namespace fw;

namespace {

// The default size of 40 matters to the render-count test, which sets the font to 40 again and
// expects no new rendering.
Label* makeLabel(const std::string& text, float size = 40) {
    return Label::create(text, Harness::testFont(), size);
}

TEST(Label, SizeFollowsTextFontSizeAndLineBreaks) {
    Harness h;
    Size one = makeLabel("Level 1")->getContentSize();
    Size longer = makeLabel("Level 100")->getContentSize();
    Size bigger = makeLabel("Level 1", 80)->getContentSize();
    Size twoLines = makeLabel("Level 1\nLevel 1")->getContentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(longer.width, one.width);
    // The tolerance grows with the measurement: if one.width is 100, anything from 190 to 210
    // passes.
    EXPECT_NEAR(bigger.width, 2 * one.width, one.width * 0.1f);
    EXPECT_NEAR(bigger.height, 2 * one.height, one.height * 0.1f);
    // Two equal lines are as wide as one, since the width is that of the widest line, not the sum.
    EXPECT_NEAR(twoLines.width, one.width, 1);
    EXPECT_NEAR(twoLines.height, 2 * one.height, one.height * 0.2f);
    EXPECT_EQ(makeLabel("")->getContentSize().width, 0);
}

TEST(Label, RendersAgainOnlyWhenTextOrFontChanges) {
    Harness h;
    Scene* scene = Scene::create();
    Label* label = makeLabel("2");
    scene->addChild(label);
    h.runScene(scene);
    EXPECT_EQ(label->getRenderCount(), 1);

    label->setString("2");
    label->setColor({36, 58, 36});
    label->setOpacity(100);
    label->setScaleX(0.8f);
    label->setPosition(100, 100);
    label->setAnchorPoint({0, 0});
    // Several frames pass so that a rendering put off until drawing would show in the count too.
    h.step(5);
    EXPECT_EQ(label->getRenderCount(), 1) << "tint, opacity, scale and place reuse the texture";

    label->setString("30");
    // Read without a step in between, so the count has to be current as soon as it is asked for.
    EXPECT_EQ(label->getRenderCount(), 2);
    label->setFont(Harness::testFont(), 40);
    EXPECT_EQ(label->getRenderCount(), 2);
    label->setFont(Harness::testFont(), 41);
    EXPECT_EQ(label->getRenderCount(), 3);
    h.step();
    EXPECT_EQ(label->getRenderCount(), 3);
}

TEST(Label, DrawsInItsColourAtItsAnchor) {
    Harness h;
    Scene* scene = Scene::create();
    Label* label = makeLabel("MMMM", 60);
    label->setColor({255, 0, 0});
    label->setPosition(320, 568);  // centred by default
    scene->addChild(label);
    h.runScene(scene);

    Rect box = Harness::worldBounds(label);
    EXPECT_NEAR(box.center().x, 320, 0.5f);
    EXPECT_NEAR(box.center().y, 568, 0.5f);
    int inked = 0, stray = 0;
    // Samples every second pixel both ways across the 640 x 1136 window, a quarter of them all.
    for (int y = 0; y < 1136; y += 2) {
        for (int x = 0; x < 640; x += 2) {
            Rgba p = h.pixel(x, y);
            // Zero red counts as background. Blended glyph edges have some red, so they count as
            // ink and must still have no green or blue.
            if (p.r == 0) continue;
            bool inside = box.containsPoint({static_cast<float>(x), static_cast<float>(y)});
            (inside ? inked : stray)++;
            EXPECT_EQ(p.g, 0);
            EXPECT_EQ(p.b, 0);
        }
    }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(stray, 0);
}

// Spaced lines: each gap between lines grows by the spacing, the width and a single line stay
// as they are, and every line is still drawn, in its alignment.
TEST(Label, LineSpacingMovesTheLinesApartAndKeepsThemAligned) {
    Harness h;
    constexpr float kSpacing = 12;
    const Size plain = makeLabel("Stars: 30\nLevel 1\nGames")->getContentSize();
    Label* spaced = makeLabel("Stars: 30\nLevel 1\nGames");
    spaced->setLineSpacing(kSpacing);
    EXPECT_EQ(spaced->getLineSpacing(), kSpacing);
    // Three lines have two gaps, so the height grows by 2 * 12 = 24.
    EXPECT_NEAR(spaced->getContentSize().height, plain.height + 2 * kSpacing, 2);
    EXPECT_NEAR(spaced->getContentSize().width, plain.width, 1);
    Label* single = makeLabel("Stars: 30");
    const Size one = single->getContentSize();
    single->setLineSpacing(kSpacing);
    EXPECT_EQ(single->getContentSize(), one);

    // Drawn in red: ink in each line's band, none between; a left-aligned short line starts
    // at the left edge, a centred one does not.
    for (TextAlignment alignment : {TextAlignment::Left, TextAlignment::Center}) {
        Scene* scene = Scene::create();
        Label* label = makeLabel("MMMMMMMM\nMM", 40);
        label->setLineSpacing(40);
        label->setAlignment(alignment);
        label->setColor({255, 0, 0});
        label->setPosition(320, 568);
        scene->addChild(label);
        h.runScene(scene);
        const Rect box = Harness::worldBounds(label);
        // Two lines have a single gap, so taking off its 40 and halving leaves one line.
        const float line = (box.size.height - 40) / 2;  // each line's own height
        // Counts pixels more than half red in a half-open range. y grows upwards, so the first
        // line lies just below maxY.
        auto inkIn = [&](float bottom, float top, float left, float right) {
            int inked = 0;
            for (int y = static_cast<int>(bottom); y < static_cast<int>(top); ++y)
                for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x)
                    inked += h.pixel(x, y).r > 128;
            return inked;
        };
        EXPECT_GT(inkIn(box.maxY() - line, box.maxY(), box.minX(), box.maxX()), 50);
        EXPECT_GT(inkIn(box.minY(), box.minY() + line, box.minX(), box.maxX()), 20);
        // Trimming 8 from both ends of the 40-unit gap leaves 24 rows that must be empty.
        EXPECT_EQ(inkIn(box.minY() + line + 8, box.maxY() - line - 8, box.minX(), box.maxX()), 0)
            << "ink between the lines";
        // MM is about a quarter as wide as MMMMMMMM. Left-aligned it fills this quarter; centred
        // it covers roughly 3/8 to 5/8 of the box and stays clear of it.
        const int leftQuarter =
            inkIn(box.minY(), box.minY() + line, box.minX(), box.minX() + box.size.width / 4);
        if (alignment == TextAlignment::Left)
            EXPECT_GT(leftQuarter, 10);
        else
            EXPECT_EQ(leftQuarter, 0);
    }
}

TEST(Label, SqueezedHorizontallyByItsScale) {
    Harness h;
    Label* label = makeLabel("Level 100");
    float width = label->getContentSize().width;
    label->setScaleX(0.9f);
    EXPECT_NEAR(label->getBoundingBox().size.width, width * 0.9f, 1e-3);
    EXPECT_EQ(label->getContentSize().width, width);
}

TEST(Label, AMissingFontDrawsNothingButTheScreenStillBuilds) {
    Harness h;
    std::vector<std::string> logged;
    setLogHandler(
        [&](LogPriority, const std::string&, const std::string& text) { logged.push_back(text); });
    Label* a = Label::create("x", "fonts/missing.ttf", 20);
    Label* b = Label::create("y", "fonts/missing.ttf", 20);
    // The handler holds a reference to the local logged, so it is removed before the ASSERT lines,
    // which can return early.
    setLogHandler(nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getContentSize(), Size());
    EXPECT_EQ(logged.size(), 1u) << "reported once";
}

}  // namespace
