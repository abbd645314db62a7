/*
 * Runs small scenes in a Harness and reads single pixels back to check circles filled through a
 * draw command, then drives an Application through its callbacks up to the host's end. Dots
 * carries the circle list and the command that draws it: a test fills the list and runs a scene
 * holding the node, draw() hands over the command, and the command's callback paints. App logs its
 * callbacks in order, so a test can compare the launch sequence.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Harness.h"

using namespace fw;

namespace {

// Dots in the manner of a page indicator: drawn through a command, in scene coordinates.
struct Dots : Node {
    struct Dot {
        Vec2 centre;
        float radius;
        int segments;
        Rgba colour;
    };
    std::vector<Dot> dots;
    bool blend = true;
    bool blendingAfter = false;
    DrawCommand command;

    Dots() {
        // The callback keeps a pointer to this node and reads dots and blend when it runs, so a
        // test can still set both after make() has returned.
        command.draw = [this](Renderer& r) {
            bool was = r.isBlending();
            r.setBlending(blend);
            for (const Dot& d : dots) r.drawSolidCircle(d.centre, d.radius, d.segments, d.colour);
            r.setBlending(was);
            // Read after the restore, so it tells whether the setting found on entry came back;
            // the blend test expects it on in both of its cases.
            blendingAfter = r.isBlending();
        };
    }
    // The transform is left unused, which is why position and scale have no effect on the circles.
    void draw(Renderer& renderer, const Transform&) override { renderer.addCommand(command); }
    static Dots* make() {
        auto* d = new Dots();
        d->autorelease();
        return d;
    }
};

TEST(DrawCommand, FillsCirclesInSceneCoordinates) {
    Harness h;
    Scene* scene = Scene::create();
    Dots* dots = Dots::make();
    dots->dots = {{{100, 100}, 30, 16, {255, 255, 255, 255}},
                  {{300, 100}, 6, 16, {150, 150, 150, 255}}};
    // The node's own place and scale do not move the dots.
    dots->setPosition(500, 900);
    dots->setScale(3);
    scene->addChild(dots);
    h.runScene(scene);
    EXPECT_EQ(h.pixel(100, 100), Rgba(255, 255, 255));
    EXPECT_EQ(h.pixel(125, 100), Rgba(255, 255, 255));
    EXPECT_EQ(h.pixel(100, 75), Rgba(255, 255, 255));
    EXPECT_EQ(h.pixel(135, 100), Rgba(0, 0, 0));
    // (122, 122) lies 22 * 1.414 = 31.1 from the centre, just past the radius of 30.
    EXPECT_EQ(h.pixel(122, 122), Rgba(0, 0, 0)) << "outside the rim at 45 degrees";
    EXPECT_EQ(h.pixel(300, 100), Rgba(150, 150, 150));
    EXPECT_EQ(h.pixel(308, 100), Rgba(0, 0, 0));
}

TEST(DrawCommand, SixteenSegmentsMakeAPolygon) {
    Harness h;
    Scene* scene = Scene::create();
    Dots* dots = Dots::make();
    // Large enough that the flat sides of a 16-gon show: at 11.25 degrees (between two
    // corners at 0 and 22.5) the rim is cos(11.25) = 0.981 of the radius.
    dots->dots = {{{320, 568}, 200, 16, {255, 255, 255, 255}}};
    scene->addChild(dots);
    h.runScene(scene);
    float a = 11.25f * 3.14159265f / 180;
    auto at = [&](float r) {
        return h.pixel(static_cast<int>(std::lround(320 + r * std::cos(a))),
                       static_cast<int>(std::lround(568 + r * std::sin(a))));
    };
    // The rim at this angle is 0.981 * 200 = 196, so 190 falls inside the polygon and 199 outside
    // it. (519, 568) is also 199 out, but towards the corner at 0 degrees.
    EXPECT_EQ(at(190), Rgba(255, 255, 255));
    EXPECT_EQ(at(199), Rgba(0, 0, 0)) << "a true circle would reach here";
    EXPECT_EQ(h.pixel(519, 568), Rgba(255, 255, 255)) << "but the corners touch the radius";
}

TEST(DrawCommand, BlendsOnlyWhenBlendingIsOn) {
    for (bool blend : {true, false}) {
        Harness h;
        Scene* scene = Scene::create();
        scene->addChild(ColorLayer::create({255, 0, 0, 255}));
        Dots* dots = Dots::make();
        dots->blend = blend;
        dots->dots = {{{100, 100}, 20, 16, {0, 0, 255, 128}}};
        scene->addChild(dots);
        h.runScene(scene);
        Rgba p = h.pixel(100, 100);
        if (blend) {
            // Alpha 128 over opaque red leaves 255 * (1 - 128 / 255) = 127 of red and adds 128 of
            // blue; the margin of 2 allows for rounding.
            EXPECT_NEAR(p.r, 127, 2);
            EXPECT_NEAR(p.b, 128, 2);
        } else {
            EXPECT_EQ(p, Rgba(0, 0, 255)) << "written as is";
        }
        EXPECT_TRUE(dots->blendingAfter) << "the command put the old setting back";
    }
}

struct App : Application {
    std::vector<std::string> calls;
    void initGLContextAttrs() override {
        calls.push_back("attrs");
        setSurfaceAttributes({8, 8, 8, 8, 24, 8});
    }
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        // The test expects a running scene after launch, and this is where it comes from.
        Director::getInstance()->runScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

TEST(Application, IsDrivenThroughItsCallbacks) {
    Harness h;
    App app;
    EXPECT_EQ(Application::getInstance(), &app);
    ASSERT_TRUE(h.launch(app));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch"}));
    SurfaceAttributes attrs = Application::getSurfaceAttributes();
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_NE(h.runningScene(), nullptr);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(app.calls.back(), "foreground");

    // The host ending the app: the handler the app installed, or else the director's end.
    int saves = 0;
    // An installed handler takes the place of the default end, so it has to end the director
    // itself after saving.
    app.setHostEndHandler([&] {
        ++saves;
        Director::getInstance()->end();
    });
    app.hostEnd();
    h.step();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(Director::getInstance()->hasEnded());
}

TEST(Application, WithoutAHandlerTheHostsEndEndsTheDirector) {
    Harness h;
    App app;
    h.launch(app);
    app.hostEnd();
    h.step();
    EXPECT_TRUE(Director::getInstance()->hasEnded());
}

}  // namespace
