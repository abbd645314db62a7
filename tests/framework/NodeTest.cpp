#include <gtest/gtest.h>

#include "Harness.h"
#include "TestAssets.h"

using namespace fw;

namespace {

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

struct PlacementCase {
    const char* name;
    Size size;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY;
    bool ignoreAnchor;
    Vec2 lowerLeft;   // where the content's (0, 0) lands in the parent
    Vec2 upperRight;  // and (width, height)
};

// The anchor point sits at the position and is the centre of scaling; with the anchor
// ignored for positioning, the position places the lower-left corner of the unscaled node.
const PlacementCase kPlacements[] = {
    {"origin anchor", {100, 50}, {0, 0}, {10, 20}, 1, 1, false, {10, 20}, {110, 70}},
    {"centre anchor", {100, 50}, {0.5f, 0.5f}, {10, 20}, 1, 1, false, {-40, -5}, {60, 45}},
    {"top-right anchor", {100, 50}, {1, 1}, {10, 20}, 1, 1, false, {-90, -30}, {10, 20}},
    {"scaled about centre", {100, 50}, {0.5f, 0.5f}, {0, 0}, 2, 3, false, {-100, -75}, {100, 75}},
    {"flat at scale x 0", {100, 50}, {0.5f, 0.5f}, {5, 5}, 0, 1, false, {5, -20}, {5, 30}},
    {"mirrored", {100, 50}, {0, 0}, {0, 0}, -1, 1, false, {0, 0}, {-100, 50}},
    {"ignore anchor", {100, 50}, {0.5f, 0.5f}, {10, 20}, 1, 1, true, {10, 20}, {110, 70}},
    {"ignore anchor, scaled", {100, 50}, {0.5f, 0.5f}, {0, 0}, 2, 2, true, {-50, -25}, {150, 75}},
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Placement, ::testing::ValuesIn(kPlacements), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST_P(Placement, PutsTheContentWhereTheAnchorSays) {
    Harness h;
    const PlacementCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setIgnoreAnchorForPosition(c.ignoreAnchor);
    Transform t = node->getLocalTransform();
    expectNear(t.apply({0, 0}), c.lowerLeft);
    expectNear(t.apply({c.size.width, c.size.height}), c.upperRight);
}

TEST(NodeTransform, NestedScalesAndOffsetsCompose) {
    Harness h;
    // A board-like parent at the centre, scaled by 1.5, holding a child at (40, 40) of its
    // own coordinates with a centre anchor and scale 0.5, holding a grandchild.
    Node* parent = Node::create();
    parent->setContentSize({200, 200});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(320, 568);
    parent->setScale(1.5f);
    Node* child = Node::create();
    child->setContentSize({20, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(40, 40);
    child->setScale(0.5f);
    Node* grandchild = Node::create();
    grandchild->setContentSize({4, 4});
    grandchild->setPosition(10, 10);  // the child's centre, anchor (0, 0)
    parent->addChild(child);
    child->addChild(grandchild);

    // Parent's (40, 40) is 60 left and below its centre (100, 100): at scale 1.5 that is
    // 90 from the window point (320, 568).
    expectNear(child->toWorld({10, 10}), {230, 478});
    // The grandchild's corner is at the child's centre; its far corner is 4 units on, scaled
    // by 0.5 and 1.5.
    expectNear(grandchild->toWorld({0, 0}), {230, 478});
    expectNear(grandchild->toWorld({4, 4}), {233, 481});
    // And back.
    expectNear(grandchild->toLocal({233, 481}), {4, 4});
    expectNear(parent->toLocal({320, 568}), {100, 100});
}

TEST(NodeTransform, BoundingBoxIsInTheParentsCoordinates) {
    Harness h;
    Node* node = Node::create();
    node->setContentSize({80, 40});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    node->setScale(0.5f, 2);
    Rect box = node->getBoundingBox();
    EXPECT_EQ(box, Rect(80, 60, 40, 80));
}

TEST(NodeTree, TagsNamesAndRemoval) {
    Harness h;
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    root->addChild(a, 0, 7);
    root->addChild(b, 3);
    b->setName("b");
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(root->getChildByName("b"), b);
    EXPECT_EQ(b->getZOrder(), 3);
    EXPECT_EQ(b->getParent(), root);
    a->setTag(-1);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    b->removeFromParent();
    EXPECT_EQ(root->getChildrenCount(), 1u);
    root->addChild(nullptr);  // a missing image adds nothing
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

// Records the order in which nodes are drawn.
struct Recorder : Node {
    std::vector<std::string>* log = nullptr;
    void draw(Renderer&, const Transform&) override { log->push_back(getName()); }
    static Recorder* make(const std::string& name, std::vector<std::string>* log) {
        auto* r = new Recorder();
        r->autorelease();
        r->setName(name);
        r->log = log;
        return r;
    }
};

TEST(NodeTree, DrawsByZOrderThenInsertionWithNegativeOrdersBehindTheParent) {
    Harness h;
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    Recorder* parent = Recorder::make("parent", &log);
    parent->addChild(Recorder::make("z1 first", &log), 1);
    parent->addChild(Recorder::make("z-1", &log), -1);
    parent->addChild(Recorder::make("z0", &log), 0);
    parent->addChild(Recorder::make("z1 second", &log), 1);
    Recorder* hidden = Recorder::make("hidden", &log);
    hidden->setVisible(false);
    parent->addChild(hidden, 2);
    scene->addChild(parent);
    h.runScene(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"z-1", "parent", "z0", "z1 first", "z1 second"}));

    // Raising a node's z-order moves it behind the others of its new order.
    log.clear();
    parent->getChildByName("z0")->setZOrder(1);
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"z-1", "parent", "z1 first", "z1 second", "z0"}));
}

TEST(NodeColour, OpacityAndColourCascadeOnlyWhereEnabled) {
    Harness h;
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);

    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade yet";
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child does not cascade";
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
    EXPECT_EQ(child->getOpacity(), 128) << "own value kept";

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 128, 0});
    child->setColor({128, 255, 255});
    EXPECT_EQ(child->getDisplayedColor(), (Rgb{128, 128, 0}));

    // Moved to a parent that does not cascade, the child shows its own values again.
    Node* other = Node::create();
    child->retain();
    child->removeFromParent(false);
    other->addChild(child);
    child->release();
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), (Rgb{128, 255, 255}));
}

TEST(NodeLife, EnterAndExitFollowTheRunningScene) {
    Harness h;
    struct Probe : Node {
        int enters = 0, exits = 0;
        void onEnter() override {
            Node::onEnter();
            ++enters;
        }
        void onExit() override {
            ++exits;
            Node::onExit();
        }
    };
    auto* probe = new Probe();
    probe->autorelease();
    Node* holder = Node::create();
    holder->addChild(probe);
    EXPECT_FALSE(probe->isRunning());

    Scene* scene = Scene::create();
    scene->addChild(holder);
    h.runScene(scene);
    EXPECT_TRUE(probe->isRunning());
    EXPECT_EQ(probe->enters, 1);

    RefPtr<Probe> keep(probe);
    holder->removeChild(probe);
    EXPECT_FALSE(probe->isRunning());
    EXPECT_EQ(probe->exits, 1);
    holder->addChild(probe);  // entering again when added to a running node
    EXPECT_EQ(probe->enters, 2);
}

}  // namespace
