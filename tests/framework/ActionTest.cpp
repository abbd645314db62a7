/*
 * Checks actions and node updates by stepping a harness frame by frame, so the results depend on
 * the frame delta and not on real time. Stage supplies a running scene with one node. The
 * table-driven Timing test samples a property on given frames and checks when the action ends. The
 * remaining tests cover sequences, removal, stopping and update scheduling, largely by counting
 * frames on either side of the moment when something should happen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Harness.h"

using namespace fw;

namespace {

// A scene with one node, run in a fresh harness at 60 frames per second.
struct Stage {
    // A member, so it is constructed before the constructor body creates the scene and the node.
    Harness h;
    Scene* scene;
    Node* node;
    Stage() {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        h.runScene(scene);
    }
};

struct TimingCase {
    const char* name;
    // A factory and not a finished action, because the table is built before any test has a
    // harness; each test makes its own action after Stage is set up.
    std::function<Action*()> make;
    std::function<float(Node*)> read;
    float start;
    // (frames stepped, value expected)
    std::vector<std::pair<int, float>> samples;
    // Duration times 60, and the first frame on which the action no longer counts as running.
    int framesToFinish;
};

// Expected values follow from the frame fraction. A 0.2 s fade lasts 12 frames, so frame 3 gives
// 255 * 0.75 = 191.25, read as 191. A 0.25 s move lasts 15 frames, so frame 3 gives 100 * 3 / 15 =
// 20.
const TimingCase kTimings[] = {
    {"scale_to",
     [] { return ScaleTo::create(0.3f, 2.0f); },
     [](Node* n) { return n->getScaleX(); },
     1.0f,
     {{9, 1.5f}, {17, 1.0f + 17.0f / 18}, {18, 2.0f}},
     18},
    {"scale_to_each_axis",
     [] { return ScaleTo::create(0.1f, 0.0f, 1.0f); },
     [](Node* n) { return n->getScaleX(); },
     1.0f,
     {{3, 0.5f}, {6, 0.0f}},
     6},
    {"fade_to",
     [] { return FadeTo::create(0.2f, 0); },
     [](Node* n) { return static_cast<float>(n->getOpacity()); },
     255.0f,
     {{3, 191.0f}, {6, 128.0f}, {12, 0.0f}},
     12},
    {"move_to",
     [] {
         return MoveTo::create(0.25f, {100, -50});
     },
     [](Node* n) { return n->getPositionX(); },
     0.0f,
     {{3, 20.0f}, {12, 80.0f}, {15, 100.0f}},
     15},
    // Eased out with rate 2 the progress is the square root of the time fraction.
    {"ease_out_rate_2",
     [] {
         return EaseOut::create(MoveTo::create(0.25f, {100, 0}), 2.0f);
     },
     [](Node* n) { return n->getPositionX(); },
     0.0f,
     {{3, 100 * std::sqrt(0.2f)},
      {6, 100 * std::sqrt(0.4f)},
      {12, 100 * std::sqrt(0.8f)},
      {15, 100.0f}},
     15},
    {"ease_out_rate_3",
     [] { return EaseOut::create(ScaleTo::create(0.5f, 0.0f), 3.0f); },
     [](Node* n) { return n->getScaleX(); },
     1.0f,
     {{15, 1 - std::cbrt(0.5f)}, {30, 0.0f}},
     30},
    {"delay_changes_nothing",
     [] { return Delay::create(0.4f); },
     [](Node* n) { return n->getScaleX(); },
     1.0f,
     {{23, 1.0f}},
     24},
};

class Timing : public ::testing::TestWithParam<TimingCase> {};

// Lets GoogleTest print the case's name in failures. It is found through the argument's namespace,
// so it must stay in the same one as TimingCase.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Actions, Timing, ::testing::ValuesIn(kTimings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Timing, ReachesEachValueOnTheFrameItsDurationSays) {
    Stage s;
    const TimingCase& c = GetParam();
    s.node->setScale(1);
    s.node->setOpacity(255);
    s.node->setPosition(0, 0);
    s.node->runAction(c.make());
    // Index of the next sample due. Samples must be in ascending frame order, as one whose frame
    // has gone by would block the rest; the check after the loop catches that.
    size_t next = 0;
    for (int frame = 1; frame <= c.framesToFinish; ++frame) {
        s.h.step();
        if (next < c.samples.size() && c.samples[next].first == frame) {
            EXPECT_NEAR(c.read(s.node), c.samples[next].second, 0.51f) << "frame " << frame;
            ++next;
        }
        // The action must still be counted on the frame before its last and be gone on the last
        // one itself.
        EXPECT_EQ(s.node->getNumberOfRunningActions(), frame < c.framesToFinish ? 1u : 0u)
            << "frame " << frame;
    }
    EXPECT_EQ(next, c.samples.size());
}

TEST(Sequence, RunsInTurnAndPassesLeftOverTimeOn) {
    Stage s;
    // The disc flip: wait, flatten, switch, widen. With a coarse 0.25 s frame the time past
    // the end of each step goes to the next, so the whole still takes exactly 0.3 s.
    std::vector<float> scaleAtSwitch;
    s.node->runAction(
        Sequence::create({Delay::create(0.1f), ScaleTo::create(0.1f, 0, 1),
                          Call::create([&] { scaleAtSwitch.push_back(s.node->getScaleX()); }),
                          ScaleTo::create(0.1f, 1, 1)}));
    s.h.setFrameDelta(0.25f);
    s.h.step();
    ASSERT_EQ(scaleAtSwitch.size(), 1u);
    // The flattening step must reach its exact end value before the call runs, even though both
    // fall within one frame.
    EXPECT_EQ(scaleAtSwitch[0], 0.0f);
    EXPECT_NEAR(s.node->getScaleX(), 0.5f, 1e-4) << "0.05 s into the last 0.1 s";
    s.h.step();
    EXPECT_EQ(s.node->getScaleX(), 1.0f);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Sequence, CallFiresOnTheFrameTheDelayEnds) {
    Stage s;
    int calls = 0;
    s.node->runAction(Sequence::create({Delay::create(0.3f), Call::create([&] { ++calls; })}));
    // 0.3 s is 18 frames: nothing after 17, the call on the next. The 30 extra frames show that it
    // does not fire again.
    s.h.step(17);
    EXPECT_EQ(calls, 0);
    s.h.step();
    EXPECT_EQ(calls, 1);
    s.h.step(30);
    EXPECT_EQ(calls, 1);
}

TEST(Sequence, ALoneCallRunsOnTheNextActionStep) {
    Stage s;
    int calls = 0;
    s.node->runAction(Sequence::create({Call::create([&] { ++calls; })}));
    // runAction only queues the sequence; the call waits for a step even with no delay before it.
    EXPECT_EQ(calls, 0);
    s.h.step();
    EXPECT_EQ(calls, 1);
}

TEST(Actions, FollowTheFrameDeltaNotTheClock) {
    Stage s;
    s.h.setFrameDelta(1.0f / 30);
    s.node->runAction(MoveTo::create(0.5f, {300, 0}));
    // At 30 frames per second 0.5 s takes 15 steps, so after 14 the node must still be short of
    // its target.
    s.h.step(14);
    EXPECT_LT(s.node->getPositionX(), 300);
    s.h.step();
    EXPECT_EQ(s.node->getPositionX(), 300);
}

TEST(Actions, RemoveSelfTakesTheNodeOutAndStopsItsActions) {
    Stage s;
    // Removal drops the scene's hold on the node, and the checks below still read it.
    RefPtr<Node> keep(s.node);
    s.node->runAction(Sequence::create({FadeTo::create(0.2f, 0), RemoveSelf::create()}));
    // Far from done after 12 frames, so only the clean-up can account for its end.
    s.node->runAction(MoveTo::create(10, {500, 0}));
    s.h.step(11);
    EXPECT_EQ(s.node->getParent(), s.scene);
    s.h.step();
    EXPECT_EQ(s.node->getParent(), nullptr);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u) << "clean-up stopped the move";
}

TEST(Actions, WaitWhileTheNodeIsNotInTheRunningScene) {
    Stage s;
    Node* loose = Node::create();
    loose->runAction(MoveTo::create(0.1f, {60, 0}));
    // 20 frames would be ample to finish the 0.1 s move. The waiting time is not made up later:
    // three frames in the scene give 0.05 s, half the way.
    s.h.step(20);
    EXPECT_EQ(loose->getPositionX(), 0) << "not running yet";
    s.scene->addChild(loose);
    s.h.step(3);
    EXPECT_NEAR(loose->getPositionX(), 30, 1e-3);
}

TEST(Actions, StopAndCleanupEndThem) {
    Stage s;
    Action* move = s.node->runAction(MoveTo::create(1, {60, 0}));
    s.node->runAction(ScaleTo::create(1, 3));
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 2u);
    s.node->stopAction(move);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 1u);
    s.node->stopAllActions();
    // A full second, enough for either action to finish had it still been running.
    s.h.step(60);
    EXPECT_EQ(s.node->getPositionX(), 0);
    EXPECT_EQ(s.node->getScaleX(), 1);
}

TEST(Actions, ACallMayRemoveItsOwnTarget) {
    Stage s;
    Node* node = s.node;
    node->runAction(Sequence::create(
        {Call::create([node] { node->removeFromParent(); }), ScaleTo::create(1, 2)}));
    // The node is not read after this step, since the test holds no reference to it. The later
    // steps check that the action loop copes with the target's removal.
    s.h.step();  // the node goes, and with it the rest of the sequence
    EXPECT_EQ(s.scene->getChildrenCount(), 0u);
    s.h.step(5);
}

TEST(Scheduler, UpdatesRunningNodesWithTheFrameDelta) {
    Harness h;
    struct Ticker : Node {
        std::vector<float> deltas;
        bool stopAfterTwo = false;
        void update(float dt) override {
            deltas.push_back(dt);
            // Unschedules from inside its own update, after recording the delta, so exactly two
            // entries remain.
            if (stopAfterTwo && deltas.size() == 2) unscheduleUpdate();
        }
    };
    auto* a = new Ticker();
    auto* b = new Ticker();
    a->autorelease();
    b->autorelease();
    b->stopAfterTwo = true;
    Scene* scene = Scene::create();
    scene->addChild(a);
    scene->addChild(b);
    a->scheduleUpdate();
    b->scheduleUpdate();
    // Set before runScene, because that call already runs a frame.
    h.setFrameDelta(0.02f);
    h.runScene(scene);
    h.step(4);
    // Four steps give five deltas; the first comes from runScene.
    EXPECT_EQ(a->deltas, std::vector<float>(5, 0.02f));
    EXPECT_EQ(b->deltas.size(), 2u);

    // Keeps the node alive between its removal and being added again.
    RefPtr<Ticker> keep(a);
    a->removeFromParent();  // with clean-up: no more updates, even when added again
    scene->addChild(a);
    h.step(3);
    EXPECT_EQ(a->deltas.size(), 5u);
}

}  // namespace
