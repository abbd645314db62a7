/*
 * Checks text labels: how their measured size follows text, font size and line breaks, when the
 * text is rendered again, and where and in what colour it lands on the screen. Each test sets up a
 * Harness before it creates a label. Sizes are compared between labels, not with fixed pixel
 * counts, so the expectations don't depend on the exact metrics of the test font.
 */
#include <gtest/gtest.h>

#include "Harness.h"

using namespace fw;

namespace {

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
    // The tolerance scales with the measured width: if the first label is 100 wide, 190 to 210
    // passes.
    EXPECT_NEAR(bigger.width, 2 * one.width, one.width * 0.1f);
    EXPECT_NEAR(bigger.height, 2 * one.height, one.height * 0.1f);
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

    // Setting the text it already has must not count as a change.
    label->setString("2");
    label->setColor({36, 58, 36});
    label->setOpacity(100);
    label->setScaleX(0.8f);
    label->setPosition(100, 100);
    label->setAnchorPoint({0, 0});
    h.step(5);
    EXPECT_EQ(label->getRenderCount(), 1) << "tint, opacity, scale and place reuse the texture";

    label->setString("30");
    // No frame is stepped before this check, so the new text has to be rendered by the time the
    // count is read.
    EXPECT_EQ(label->getRenderCount(), 2);
    // Same font and size as makeLabel gave it, so the count stays; size 41 below raises it.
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
    for (int y = 0; y < 1136; y += 2) {
        for (int x = 0; x < 640; x += 2) {
            Rgba p = h.pixel(x, y);
            // Only the label puts red on the screen, so any pixel with red in it counts as ink,
            // including faint glyph edges.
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
    // The handler refers to the local vector, so it is taken off before that vector goes away.
    setLogHandler(nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getContentSize(), Size());
    EXPECT_EQ(logged.size(), 1u) << "reported once";
}

}  // namespace
