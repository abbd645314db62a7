/*
 * Checks scene changes frame by frame, both direct ones and those through a FadeTransition. Each
 * test puts a scene on a Harness, asks the Director for a change and steps a counted number of
 * frames, then looks at pixels, the running scene and recorded events. ColourScene writes its
 * entries and exits to a log owned by the test, which pins down their order; CountingScene counts
 * updates and action steps, which shows when a scene is paused. The frame counts rest on 60 frames
 * a second, so a fade of 0.3 s lasts 18 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

using namespace fw;

namespace {

// A scene filled with one colour that logs its entry and exit.
struct ColourScene : Scene {
    // Not owned. It must be set before the scene enters and must stay valid until its last exit,
    // since both callbacks use it unchecked.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // The returned scene is autoreleased, so the caller must hand it on or hold it in a RefPtr
    // before the frame ends.
    static ColourScene* make(const std::string& name, Rgba colour, std::vector<std::string>& log) {
        auto* s = new ColourScene();
        s->init();
        s->autorelease();
        s->name = name;
        s->log = &log;
        s->addChild(ColorLayer::create(colour));
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log->push_back(name + " enter");
    }
    void onExit() override {
        // Logged before the base class handles the exit, whereas an entry is logged after the base
        // class has handled it.
        log->push_back(name + " exit");
        Scene::onExit();
    }
};

// Differs from the red, green and blue of the scenes in all three channels, so a pixel shows
// whether the curtain or a scene is on top.
constexpr Rgb kCurtain{9, 173, 113};

TEST(FadeTransition, FadesTheOldSceneIntoTheColourAndTheNewOneOutOfIt) {
    std::vector<std::string> log;  // outlives the harness, whose teardown may still log
    Harness h;
    ColourScene* red = ColourScene::make("red", {255, 0, 0, 255}, log);
    h.runScene(red);  // new objects live until the end of the frame: make the next one now
    // Keeps the old scene alive past its replacement; the checks on red at the end of the test
    // would otherwise read a freed object.
    RefPtr<ColourScene> keepRed(red);
    ColourScene* blue = ColourScene::make("blue", {0, 0, 255, 255}, log);
    // 0.3 s is 18 frames. The steps after the starting one add up as 9 (half way), 13, 17 and 18,
    // where the fade must be over.
    FadeTransition* fade = FadeTransition::create(0.3f, blue, kCurtain);
    Director::getInstance()->replaceScene(fade);
    h.step();  // the transition starts: the new scene enters at once
    EXPECT_EQ(log, (std::vector<std::string>{"red enter", "blue enter"}));
    EXPECT_EQ(h.runningScene(), fade);
    EXPECT_EQ(h.pixel(5, 5), Rgba(255, 0, 0));

    h.step(9);  // half way: all curtain
    EXPECT_EQ(fade->getCurtainOpacity(), 255);
    EXPECT_EQ(h.pixel(5, 5), Rgba(kCurtain));
    h.step(4);  // in the second half the new scene shows through
    Rgba p = h.pixel(5, 5);
    // The curtain has red 9 and the new scene red 0, so a value below 9 means that the curtain is
    // no longer opaque.
    EXPECT_LT(p.r, 9);
    EXPECT_GT(p.b, 0);
    EXPECT_EQ(h.runningScene(), fade);

    h.step(4);  // 17 frames in: one to go
    EXPECT_EQ(h.runningScene(), fade);
    h.step();
    EXPECT_EQ(h.runningScene(), blue);
    // The old scene leaves only when the fade ends, and the new one, which entered at its start,
    // does not enter a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"red enter", "blue enter", "red exit"}));
    EXPECT_EQ(h.pixel(5, 5), Rgba(0, 0, 255));
    EXPECT_FALSE(red->isRunning());
    EXPECT_EQ(keepRed->getRefCount(), 1) << "only the test still holds the old scene";
}

// Listeners on the incoming scene record what reaches them, first during the fade and then after
// it. The final list holds one touch and one key, so the input sent during the fade is dropped and
// not delivered late.
TEST(FadeTransition, HoldsInputBackUntilItEnds) {
    std::vector<std::string> log, touches;  // outlives the harness, whose teardown may still log
    Harness h;
    h.runScene(ColourScene::make("first", {255, 0, 0, 255}, log));
    ColourScene* second = ColourScene::make("second", {0, 0, 255, 255}, log);
    TouchListener* l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        touches.push_back("began");
        return true;
    };
    second->getEventDispatcher()->addListener(l, second);
    KeyListener* k = KeyListener::create();
    k->onKeyReleased = [&](KeyCode, Event*) { touches.push_back("key"); };
    second->getEventDispatcher()->addListener(k, second);
    Director::getInstance()->replaceScene(FadeTransition::create(0.3f, second, kCurtain));
    h.step(5);
    h.tap({10, 10});
    h.pressBack();
    EXPECT_TRUE(touches.empty());
    // 18 more frames on top of the 5 already run, which is well past the end of the fade.
    h.advance(0.3f);
    h.tap({10, 10});
    h.pressBack();
    EXPECT_EQ(touches, (std::vector<std::string>{"began", "key"}));
}

// The second request arrives 3 frames into an 18-frame fade. The log shows the first fade being
// completed on the spot: a exits before c enters, and b then plays the leaving scene of the second
// fade and exits last.
TEST(FadeTransition, AReplacementDuringATransitionEndsItFirst) {
    std::vector<std::string> log;  // outlives the harness, whose teardown may still log
    Harness h;
    h.runScene(ColourScene::make("a", {255, 0, 0, 255}, log));
    Director::getInstance()->replaceScene(
        FadeTransition::create(0.3f, ColourScene::make("b", {0, 255, 0, 255}, log), kCurtain));
    h.step(3);
    ColourScene* c = ColourScene::make("c", {0, 0, 255, 255}, log);
    Director::getInstance()->replaceScene(FadeTransition::create(0.3f, c, kCurtain));
    h.step();
    h.advance(0.3f);
    EXPECT_EQ(h.runningScene(), c);
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "b enter", "a exit", "c enter", "b exit"}));
}

TEST(Director, ReplacingASceneTakesEffectInTheNextFrame) {
    std::vector<std::string> log;  // outlives the harness, whose teardown may still log
    Harness h;
    ColourScene* a = ColourScene::make("a", {255, 0, 0, 255}, log);
    h.runScene(a);
    ColourScene* b = ColourScene::make("b", {0, 255, 0, 255}, log);
    Director::getInstance()->replaceScene(b);
    // The request alone changes nothing; code that runs later in the same frame still finds the
    // old scene.
    EXPECT_EQ(h.runningScene(), a);
    h.step();
    EXPECT_EQ(h.runningScene(), b);
    EXPECT_EQ(h.pixel(1, 1), Rgba(0, 255, 0));
    // Without a transition the old scene exits before the new one enters, the reverse of the order
    // in a fade.
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a exit", "b enter"}));
}

TEST(Director, TheFirstSceneChangeOfAFrameWinsAndLaterOnesBuildNothing) {
    std::vector<std::string> log;  // outlives the harness, whose teardown may still log
    Harness h;
    h.runScene(ColourScene::make("a", {255, 0, 0, 255}, log));
    Director* director = Director::getInstance();
    int built = 0;
    auto builder = [&](const char* name, Rgba colour) {
        // The name and colour are captured by value because the returned function outlives this
        // call; the counter and the log belong to the test and are shared by reference.
        return [&, name, colour]() -> Scene* {
            ++built;
            return ColourScene::make(name, colour, log);
        };
    };
    EXPECT_FALSE(director->isSceneChangePending());
    EXPECT_TRUE(director->replaceScene(builder("b", {0, 255, 0, 255})));
    EXPECT_TRUE(director->isSceneChangePending());
    EXPECT_FALSE(director->replaceScene(builder("c", {0, 0, 255, 255})));
    // This overload gets a finished scene, so d exists already, but it is turned down all the same
    // and never shows up in the log.
    EXPECT_FALSE(director->replaceScene(ColourScene::make("d", {9, 9, 9, 255}, log)));
    // The accepted builder has run by now, before the next step; the count would be 2 if the
    // refused one had run too.
    EXPECT_EQ(built, 1) << "a dropped request is never built";
    h.step();
    EXPECT_EQ(h.pixel(1, 1), Rgba(0, 255, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a exit", "b enter"}));

    // The next frame takes a change again.
    EXPECT_FALSE(director->isSceneChangePending());
    EXPECT_TRUE(director->replaceScene(builder("e", {0, 0, 255, 255})));
    h.step();
    EXPECT_EQ(h.pixel(1, 1), Rgba(0, 0, 255));
    EXPECT_EQ(built, 2);
}

// A scene whose per-frame update and one action count their steps.
struct CountingScene : Scene {
    int updates = 0;
    int actionSteps = 0;
    static CountingScene* make() {
        auto* s = new CountingScene();
        s->init();
        s->autorelease();
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        scheduleUpdate();
        Node* child = Node::create();
        addChild(child);
        // The action runs on a child and not on the scene itself, so its count also shows whether
        // a pause reaches the nodes below the scene.
        child->runAction(RepeatCounter::create(&actionSteps));
    }
    void update(float) override { ++updates; }
    // Counts each frame it is stepped in.
    struct RepeatCounter : Action {
        // Points into the CountingScene that owns the node running the action, so the scene must
        // outlive the action.
        int* steps = nullptr;
        static RepeatCounter* create(int* steps) {
            auto* a = new RepeatCounter();
            a->steps = steps;
            a->autorelease();
            return a;
        }
        void step(float) override { ++*steps; }
        // Never done, so the count goes on for as long as the action is stepped, and a standstill
        // can only mean that it was paused or stopped.
        bool isDone() const override { return false; }
        float getDuration() const override { return 0; }
        float getOverflow() const override { return 0; }
    };
};

TEST(FadeTransition, TheLeavingScenePausesWhileTheNewOneRunsFromTheStart) {
    Harness h;
    CountingScene* leaving = CountingScene::make();
    h.runScene(leaving);
    RefPtr<CountingScene> keepLeaving(leaving);
    h.step(3);
    CountingScene* coming = CountingScene::make();
    Director::getInstance()->replaceScene(FadeTransition::create(0.3f, coming, kCurtain));
    h.step();  // the frame's actions and updates, then the change
    // Taken after the frame of the change, because the leaving scene still gets its turn in that
    // frame. From here on the numbers must stand still.
    const int updatesBefore = leaving->updates;
    const int stepsBefore = leaving->actionSteps;
    EXPECT_GT(updatesBefore, 0);
    EXPECT_GT(stepsBefore, 0);
    EXPECT_TRUE(leaving->isRunning()) << "still shown in the fade's first half";
    EXPECT_TRUE(leaving->isPaused());
    // 5 of 18 frames keeps the fade in its first half, with the old scene still on show.
    h.step(5);
    EXPECT_EQ(leaving->updates, updatesBefore) << "the leaving scene's turn is over";
    EXPECT_EQ(leaving->actionSteps, stepsBefore);
    EXPECT_EQ(coming->updates, 5) << "the new scene runs from the frame after it entered";
    EXPECT_EQ(coming->actionSteps, 5);

    h.advance(0.3f);
    EXPECT_EQ(h.runningScene(), coming);
    EXPECT_FALSE(leaving->isRunning());
    EXPECT_FALSE(leaving->isPaused()) << "a scene leaves the fade as it came in";
    EXPECT_EQ(leaving->updates, updatesBefore);
}

TEST(Director, StoppedAnimationRunsNothingAndEndStopsForGood) {
    Harness h;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    h.runScene(scene);
    // 0.1 s is 6 frames, so the 30 frames stepped while stopped would finish the move five times
    // over if anything ran.
    node->runAction(MoveTo::create(0.1f, {60, 0}));
    Director* director = Director::getInstance();
    director->stopAnimation();
    unsigned frames = director->getTotalFrames();
    h.step(30);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(director->getTotalFrames(), frames);
    director->startAnimation();
    h.step(6);
    // Exactly 6 frames bring the node to 60: the move begins where it stood, and the stopped time
    // is not made up for.
    EXPECT_EQ(node->getPositionX(), 60);

    // Holds the scene so that it can still be asked whether it runs after the director has let go
    // of it.
    RefPtr<Scene> keep(scene);
    director->end();
    // Like a scene change, the end waits for the next frame.
    EXPECT_FALSE(director->hasEnded());
    h.step();
    EXPECT_TRUE(director->hasEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_FALSE(scene->isRunning());
}

TEST(Director, RunsTasksAfterTheNextFrameIsDrawn) {
    Harness h;
    Scene* scene = Scene::create();
    ColorLayer* layer = ColorLayer::create({255, 0, 0, 255});
    scene->addChild(layer);
    h.runScene(scene);
    std::vector<Rgba> seen;
    // The scene was red so far. If the task ran before the drawing, it would read red and not the
    // new blue.
    layer->setColor({0, 0, 255});
    Director::getInstance()->runAfterNextFrame([&] { seen.push_back(h.pixel(1, 1)); });
    EXPECT_TRUE(seen.empty());
    h.step();
    // The second step shows that the task runs once only: seen must still hold a single colour.
    h.step();
    EXPECT_EQ(seen, std::vector<Rgba>{Rgba(0, 0, 255)});
}

TEST(Director, KeepsTheIntervalItIsGiven) {
    Harness h;
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director->getView()->getName(), "reversi");
}

}  // namespace
