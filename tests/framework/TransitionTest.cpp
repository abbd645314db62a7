#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

using namespace fw;

namespace {

// A scene filled with one colour that logs its entry and exit.
struct ColourScene : Scene {
    std::vector<std::string>* log = nullptr;
    std::string name;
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
        log->push_back(name + " exit");
        Scene::onExit();
    }
};

constexpr Rgb kCurtain{9, 173, 113};

TEST(FadeTransition, FadesTheOldSceneIntoTheColourAndTheNewOneOutOfIt) {
    std::vector<std::string> log;  // outlives the harness, whose teardown may still log
    Harness h;
    ColourScene* red = ColourScene::make("red", {255, 0, 0, 255}, log);
    h.runScene(red);  // new objects live until the end of the frame: make the next one now
    RefPtr<ColourScene> keepRed(red);
    ColourScene* blue = ColourScene::make("blue", {0, 0, 255, 255}, log);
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
    EXPECT_LT(p.r, 9);
    EXPECT_GT(p.b, 0);
    EXPECT_EQ(h.runningScene(), fade);

    h.step(4);  // 17 frames in: one to go
    EXPECT_EQ(h.runningScene(), fade);
    h.step();
    EXPECT_EQ(h.runningScene(), blue);
    EXPECT_EQ(log, (std::vector<std::string>{"red enter", "blue enter", "red exit"}));
    EXPECT_EQ(h.pixel(5, 5), Rgba(0, 0, 255));
    EXPECT_FALSE(red->isRunning());
    EXPECT_EQ(keepRed->getRefCount(), 1) << "only the test still holds the old scene";
}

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
    h.advance(0.3f);
    h.tap({10, 10});
    h.pressBack();
    EXPECT_EQ(touches, (std::vector<std::string>{"began", "key"}));
}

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
    EXPECT_EQ(h.runningScene(), a);
    h.step();
    EXPECT_EQ(h.runningScene(), b);
    EXPECT_EQ(h.pixel(1, 1), Rgba(0, 255, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a exit", "b enter"}));
}

TEST(Director, StoppedAnimationRunsNothingAndEndStopsForGood) {
    Harness h;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    h.runScene(scene);
    node->runAction(MoveTo::create(0.1f, {60, 0}));
    Director* director = Director::getInstance();
    director->stopAnimation();
    unsigned frames = director->getTotalFrames();
    h.step(30);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(director->getTotalFrames(), frames);
    director->startAnimation();
    h.step(6);
    EXPECT_EQ(node->getPositionX(), 60);

    RefPtr<Scene> keep(scene);
    director->end();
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
    layer->setColor({0, 0, 255});
    Director::getInstance()->runAfterNextFrame([&] { seen.push_back(h.pixel(1, 1)); });
    EXPECT_TRUE(seen.empty());
    h.step();
    h.step();
    EXPECT_EQ(seen, std::vector<Rgba>{Rgba(0, 0, 255)});
}

TEST(Director, KeepsTheProjectionAndIntervalItIsGiven) {
    Harness h;
    Director* director = Director::getInstance();
    director->setProjection(Director::Projection::TwoD);
    director->setAnimationInterval(1.0 / 60);
    EXPECT_EQ(director->getProjection(), Director::Projection::TwoD);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director->getView()->getName(), "reversi");
}

}  // namespace
