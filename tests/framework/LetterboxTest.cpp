// A view whose drawable is squarer or longer than its scenes are laid out for: the frame is
// placed centred between bars, and touches reach the scene through the same placing.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Harness.h"

using namespace fw;

namespace {

constexpr float kMinAspect = 1.5f, kMaxAspect = 16.0f / 9;
constexpr Rgb kBar{9, 173, 113}, kInside{200, 40, 60};

Rgb pixelAt(SDL_Surface* s, int x, int y) {
    auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

struct Case {
    Size drawable, frame;
    Rect viewport;
};

const Case kCases[] = {
    {{540, 960}, {540, 960}, {0, 0, 540, 960}},          // 16:9, as laid out
    {{640, 960}, {640, 960}, {0, 0, 640, 960}},          // 3:2, as laid out
    {{800, 600}, {400, 600}, {200, 0, 400, 600}},        // landscape: bars left and right
    {{768, 1024}, {683, 1024}, {42, 0, 683, 1024}},      // squarer than 3:2
    {{1920, 1080}, {720, 1080}, {600, 0, 720, 1080}},    // wide screen
    {{1080, 2400}, {1080, 1920}, {0, 240, 1080, 1920}},  // longer than 16:9: bars above and below
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.drawable.width << "x" << c.drawable.height;
}

class Letterbox : public ::testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(Sizes, Letterbox, ::testing::ValuesIn(kCases));

TEST_P(Letterbox, TheFrameIsDrawnCentredBetweenBarsAndTouchesMapIntoIt) {
    const Case& c = GetParam();
    Harness h(c.drawable);
    View* view = Director::getInstance()->getView();
    view->setAspectLimits(kMinAspect, kMaxAspect);
    view->setBarColor(kBar);
    EXPECT_EQ(view->getDrawableSize(), c.drawable);
    EXPECT_EQ(view->getFrameSize(), c.frame);
    EXPECT_EQ(h.frameSize(), c.frame);  // what the scenes lay out for
    EXPECT_EQ(view->getViewport(), c.viewport);

    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba{kInside, 255}));
    std::vector<Vec2> began;
    int later = 0;
    TouchListener* l = TouchListener::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        began.push_back(t->getLocation());
        return true;
    };
    l->onTouchMoved = [&](Touch*, Event*) { ++later; };
    l->onTouchEnded = [&](Touch*, Event*) { ++later; };
    scene->getEventDispatcher()->addListener(l, scene);
    h.runScene(scene);

    SDL_Surface* shot = view->capture();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, static_cast<int>(c.drawable.width));
    const Rect& v = c.viewport;
    const int x0 = static_cast<int>(v.minX()), x1 = static_cast<int>(v.maxX()) - 1;
    const int y0 = static_cast<int>(v.minY()), y1 = static_cast<int>(v.maxY()) - 1;
    // The frame's four corner pixels are the scene's, the pixels just outside are the bars'.
    for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
        EXPECT_EQ(pixelAt(shot, x, y), kInside) << x << "," << y;
    if (x0 > 0) {
        EXPECT_EQ(pixelAt(shot, x0 - 1, y0), kBar);
        EXPECT_EQ(pixelAt(shot, x1 + 1, y1), kBar);
        EXPECT_EQ(pixelAt(shot, 0, 0), kBar);
    }
    if (y0 > 0) {
        EXPECT_EQ(pixelAt(shot, x0, y0 - 1), kBar);
        EXPECT_EQ(pixelAt(shot, x1, y1 + 1), kBar);
    }
    SDL_FreeSurface(shot);

    // The frame's top-left pixel is at the scene's (0, H), its bottom-right one at (W-1, 1).
    view->handleTouchBegan(0, v.minX(), v.minY());
    view->handleTouchEnded(0, v.minX(), v.minY());
    view->handleTouchBegan(0, v.maxX() - 1, v.maxY() - 1);
    view->handleTouchEnded(0, v.maxX() - 1, v.maxY() - 1);
    ASSERT_EQ(began.size(), 2u);
    EXPECT_EQ(began[0], Vec2(0, c.frame.height));
    EXPECT_EQ(began[1], Vec2(c.frame.width - 1, 1));
    EXPECT_EQ(later, 2);

    // A touch that begins on a bar reaches nothing, nor do its moves and its end, even when it
    // moves into the frame.
    began.clear();
    later = 0;
    if (x0 > 0 || y0 > 0) {
        float bx = x0 > 0 ? v.minX() / 2 : v.center().x, by = y0 > 0 ? v.minY() / 2 : v.center().y;
        view->handleTouchBegan(1, bx, by);
        view->handleTouchMoved(1, v.center().x, v.center().y);
        view->handleTouchEnded(1, v.center().x, v.center().y);
        EXPECT_TRUE(began.empty());
        EXPECT_EQ(later, 0);
    }
    // The next touch of that finger, on the frame, is heard again.
    view->handleTouchBegan(1, v.center().x, v.center().y);
    view->handleTouchEnded(1, v.center().x, v.center().y);
    EXPECT_EQ(began.size(), 1u);
    EXPECT_EQ(later, 1);
}

// A node that dims the whole frame asks the view to dim the bars alike, frame by frame.
class BarShader : public Node {
  public:
    static BarShader* create() {
        auto* node = new BarShader();
        return finishCreate(node, node->init());
    }
    Rgba shade{0, 0, 0, 0};
    void draw(Renderer&, const Transform&) override {
        Director::getInstance()->getView()->shadeBars(shade);
    }
};

TEST(LetterboxShade, TheBarsTakeTheShadesAskedForInTheFrameAndArePlainAgainAfter) {
    Harness h({1920, 1080});
    View* view = Director::getInstance()->getView();
    view->setAspectLimits(kMinAspect, kMaxAspect);
    view->setBarColor(kBar);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Rgba{kInside, 255}));
    BarShader* shader = BarShader::create();
    scene->addChild(shader);
    h.runScene(scene);
    const int barX = 300, inside = 960, y = 540;
    EXPECT_EQ(h.pixel(barX, y).rgb(), kBar);

    // Black at 192 over the bar colour, then a second shade over that, as a dialog's over a
    // dimmed screen; the frame keeps its own pixels.
    shader->shade = {0, 0, 0, 192};
    h.step();
    const Rgb once = h.pixel(barX, y).rgb();
    EXPECT_NEAR(once.r, kBar.r * 63 / 255.0, 2);
    EXPECT_NEAR(once.g, kBar.g * 63 / 255.0, 2);
    EXPECT_NEAR(once.b, kBar.b * 63 / 255.0, 2);
    EXPECT_EQ(h.pixel(inside, y).rgb(), kInside);
    BarShader* second = BarShader::create();
    second->shade = {0, 0, 0, 192};
    scene->addChild(second);
    h.step();
    EXPECT_LT(h.pixel(barX, y).rgb().g, once.g);

    // Asked no more, the bars are plain in the next frame; a shade asked between frames (a
    // render texture's drawing) does not reach them.
    shader->removeFromParent();
    second->removeFromParent();
    h.step();
    EXPECT_EQ(h.pixel(barX, y).rgb(), kBar);
    view->shadeBars({0, 0, 0, 192});
    h.step();
    EXPECT_EQ(h.pixel(barX, y).rgb(), kBar);
}

}  // namespace
