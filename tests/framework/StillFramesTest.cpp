// Whether the director has a frame to draw: a settled scene has none, and each kind of change
// asks for frames for as long as it lasts, every frame, then lets the scene settle again.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Harness.h"

using namespace fw;

namespace {

constexpr float kFrame = 1.0f / 60;
// More frames than any change below lasts.
constexpr int kFrameBound = 600;

// Updated each frame until it has had the updates it wants.
struct Counter : Node {
    int wanted = 0;
    int updates = 0;
    static Counter* make(int wanted) {
        auto* c = new Counter();
        c->init();
        c->autorelease();
        c->wanted = wanted;
        return c;
    }
    void update(float) override { ++updates; }
    bool wantsUpdate() const override { return updates < wanted; }
};

// Steps while a frame is pending; the frames stepped, or -1 when it never settles.
int framesUntilStill(Harness& h) {
    Director* director = Director::getInstance();
    for (int frames = 0; frames < kFrameBound; ++frames) {
        if (!director->isFramePending()) return frames;
        h.step();
    }
    return -1;
}

struct Change {
    const char* name;
    // Changes the settled scene.
    std::function<void(Harness&, Scene*)> make;
    // The frames it asks for, each one in a row.
    int frames;
};

class StillFrames : public ::testing::TestWithParam<Change> {};

TEST_P(StillFrames, ASettledSceneDrawsNothingAndEachChangeDrawsEveryFrameUntilItIsOver) {
    Harness h;
    h.setFrameDelta(kFrame);
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create({20, 40, 60, 255}));
    h.runScene(scene);
    Director* director = Director::getInstance();
    EXPECT_FALSE(director->isFramePending()) << "the first frame drawn, nothing is left to draw";
    unsigned drawn = director->getTotalFrames();
    GetParam().make(h, scene);
    EXPECT_EQ(framesUntilStill(h), GetParam().frames);
    EXPECT_EQ(director->getTotalFrames() - drawn, static_cast<unsigned>(GetParam().frames));
    EXPECT_FALSE(director->isFramePending());
}

Node* addedTo(Scene* scene) {
    Node* node = Node::create();
    scene->addChild(node);
    return node;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StillFrames,
    ::testing::Values(
        Change{"Nothing", [](Harness&, Scene*) {}, 0},
        // Half a second of movement: 30 frames at 60 a second.
        Change{"Action",
               [](Harness&, Scene* s) { addedTo(s)->runAction(MoveTo::create(0.5f, {10, 10})); },
               30},
        // A call after a quarter of a second that starts a tenth of a second's movement:
        // frames run through the delay, then through the movement.
        Change{"DelayedCall",
               [](Harness&, Scene* s) {
                   Node* node = addedTo(s);
                   node->runAction(Sequence::create({Delay::create(0.25f), Call::create([node] {
                                                         node->runAction(
                                                             MoveTo::create(0.1f, {10, 10}));
                                                     })}));
               },
               21},
        // A fade of 0.4 s to another scene, then the scene change that follows it.
        Change{"Fade",
               [](Harness&, Scene*) {
                   Director::getInstance()->replaceScene(
                       FadeTransition::create(0.4f, Scene::create(), {0, 0, 0}));
               },
               25},
        Change{"SceneChange",
               [](Harness&, Scene*) { Director::getInstance()->replaceScene(Scene::create()); },
               1},
        Change{"WantedUpdates",
               [](Harness&, Scene* s) {
                   Counter* c = Counter::make(12);
                   s->addChild(c);
                   c->scheduleUpdate();
               },
               12},
        Change{"NewText",
               [](Harness&, Scene* s) {
                   Label* label = Label::create("a", Harness::testFont(), 20);
                   s->addChild(label);
                   Director::getInstance()->runAfterNextFrame([label] { label->setString("b"); });
               },
               2},
        Change{"TaskAfterTheFrame",
               [](Harness&, Scene*) { Director::getInstance()->runAfterNextFrame([] {}); }, 1},
        Change{"Redraw", [](Harness&, Scene*) { Director::getInstance()->requestRedraw(); }, 1}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST(StillFrames, WaitingActionsAndUnwantedUpdatesDrawNothingButAnEndIsTaken) {
    Harness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    Director* director = Director::getInstance();
    // A paused node's action and the action of a node outside the scene wait.
    Node* paused = addedTo(scene);
    paused->runAction(MoveTo::create(1, {5, 5}));
    paused->pause();
    Node* outside = Node::create();
    outside->runAction(MoveTo::create(1, {5, 5}));
    Counter* done = Counter::make(0);
    scene->addChild(done);
    done->scheduleUpdate();
    // A task after every frame asks for none, and runs after each frame drawn.
    int watched = 0;
    director->runAfterEveryFrame([&watched] { ++watched; });
    EXPECT_FALSE(director->isFramePending());
    h.step(3);
    EXPECT_EQ(watched, 3);
    EXPECT_FALSE(director->isFramePending());
    paused->resume();
    EXPECT_TRUE(director->isFramePending());
    paused->stopAllActions();
    EXPECT_FALSE(director->isFramePending());

    // Stopped animation draws nothing, whatever is asked.
    director->stopAnimation();
    director->requestRedraw();
    EXPECT_FALSE(director->isFramePending());
    director->startAnimation();
    EXPECT_TRUE(director->isFramePending());
    h.step();

    director->end();
    EXPECT_TRUE(director->isFramePending());
    h.step();
    EXPECT_TRUE(director->hasEnded());
    EXPECT_FALSE(director->isFramePending());
}

}  // namespace
