/*
 * Checks the test harness itself: that frame sizes, pixel reads and saved frames agree with each
 * other, that nodes can be found in a scene, and that time advances in fixed steps. The frame test
 * runs once per listed size, while the other tests use the harness's default frame.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "Harness.h"
#include "TestAssets.h"

using namespace fw;

namespace {

struct FrameCase {
    Size frame;
};

class HarnessFrames : public ::testing::TestWithParam<FrameCase> {};

// GoogleTest picks this overload up by the parameter's type and prints a failing case as 640x1136
// instead of raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.frame.width << "x" << c.frame.height;
}

// The frame sizes the screens are laid out for: the reference phone, a 1080p phone and a
// wide 4:3 tablet.
INSTANTIATE_TEST_SUITE_P(Sizes, HarnessFrames,
                         ::testing::Values(FrameCase{{640, 1136}}, FrameCase{{1080, 1920}},
                                           FrameCase{{768, 1024}}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // float sizes are cut to whole numbers first; a decimal point would
                             // make the name invalid.
                             return std::to_string(static_cast<int>(info.param.frame.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.frame.height));
                         });

TEST_P(HarnessFrames, SizesFollowTheFrameAndPixelsUseSceneCoordinates) {
    Harness h(GetParam().frame);
    Size frame = GetParam().frame;
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getWindowSize(), frame);
    EXPECT_EQ(director->getVisibleSize(), frame);
    EXPECT_EQ(director->getView()->getFrameSize(), frame);

    // A red block in the lower-left quarter and a blue one in the upper-right quarter.
    Scene* scene = Scene::create();
    ColorLayer* lowerLeft = ColorLayer::create({255, 0, 0, 255}, frame * 0.5f);
    ColorLayer* upperRight = ColorLayer::create({0, 0, 255, 255}, frame * 0.5f);
    // Positions count from the lower-left corner with y upwards, so half the frame each way puts
    // this block in the upper right.
    upperRight->setPosition(frame.width / 2, frame.height / 2);
    scene->addChild(lowerLeft);
    scene->addChild(upperRight);
    h.runScene(scene);

    int w = static_cast<int>(frame.width), hgt = static_cast<int>(frame.height);
    EXPECT_EQ(h.pixel(10, 10), Rgba(255, 0, 0));
    EXPECT_EQ(h.pixel(w - 10, hgt - 10), Rgba(0, 0, 255));
    // Neither block covers the lower-right quarter, so it shows the black background. A vertically
    // flipped read would find blue here.
    EXPECT_EQ(h.pixel(w - 10, 10), Rgba(0, 0, 0));

    std::string png = h.writableDir() + "frame.png";
    ASSERT_TRUE(h.saveFrame(png));
    // Loading the file back proves it is a readable image of the frame's size; the surface belongs
    // to the test, which frees it below.
    SDL_Surface* saved = IMG_Load(png.c_str());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, w);
    EXPECT_EQ(saved->h, hgt);
    SDL_FreeSurface(saved);
}

TEST(Harness, FindsNodesByTagTypeAndText) {
    Harness h;
    Scene* scene = Scene::create();
    Node* holder = Node::create();
    holder->setPosition(100, 200);
    Label* label = Label::create("hello", Harness::testFont(), 20);
    holder->addChild(label, 0, 42);
    scene->addChild(holder);
    h.runScene(scene);

    EXPECT_EQ(Harness::findByTag(scene, 42), label);
    EXPECT_EQ(Harness::findFirst<Label>(scene), label);
    EXPECT_EQ(Harness::findLabel(scene, "hello"), label);
    EXPECT_EQ(Harness::texts(scene), std::vector<std::string>{"hello"});
    // The label has no position of its own, so its centre in the scene is the holder's position.
    EXPECT_EQ(Harness::centreOf(label), Vec2(100, 200));
    EXPECT_TRUE(Harness::isShown(label));
    // Only the parent is hidden: isShown has to take the ancestors into account, not just the
    // label's own flag.
    holder->setVisible(false);
    EXPECT_FALSE(Harness::isShown(label));
}

TEST(Harness, AdvanceStepsWholeFramesOfTheFixedDelta) {
    Harness h;
    struct Counter : Node {
        int frames = 0;
        float total = 0;
        void update(float dt) override {
            ++frames;
            total += dt;
        }
    };
    Scene* scene = Scene::create();
    auto* counter = new Counter();
    counter->autorelease();
    scene->addChild(counter);
    // Scheduled before the scene runs, so the frame that runScene steps is counted too: 1 + 0.5 *
    // 60 = 31.
    counter->scheduleUpdate();
    h.runScene(scene);  // one frame
    h.advance(0.5f);    // thirty more at 60 frames per second
    EXPECT_EQ(counter->frames, 31);
    EXPECT_NEAR(counter->total, 31.0f / 60, 1e-5);
}

}  // namespace
