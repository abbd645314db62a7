/*
 * Checks how long reference-counted objects live. An autoreleased object starts with one reference
 * that the pool gives up at the end of a frame, so a test makes an object, steps the Harness and
 * looks at whether it is gone. Retain, RefPtr and a parent node each add a reference that carries
 * it past that point.
 */
#include <gtest/gtest.h>

#include "Harness.h"

using namespace fw;

namespace {

// Reports its life through a flag of the test, which must outlive the object because the
// destructor writes to it.
struct Tracked : Ref {
    bool* alive;
    explicit Tracked(bool* a) : alive(a) { *alive = true; }
    ~Tracked() override { *alive = false; }
    static Tracked* make(bool* alive) {
        auto* t = new Tracked(alive);
        t->autorelease();
        return t;
    }
};

TEST(ReleasePool, AnUnclaimedObjectLivesUntilTheEndOfTheFrame) {
    Harness h;
    h.runScene(Scene::create());
    bool alive = false;
    Tracked::make(&alive);
    EXPECT_TRUE(alive);
    h.step();
    EXPECT_FALSE(alive);
}

TEST(ReleasePool, ARetainedObjectLivesUntilItsLastRelease) {
    Harness h;
    h.runScene(Scene::create());
    bool alive = false;
    Tracked* t = Tracked::make(&alive);
    t->retain();
    // One reference is the pool's and one is from retain; the step takes the first away.
    EXPECT_EQ(t->getRefCount(), 2);
    h.step(3);
    EXPECT_TRUE(alive);
    EXPECT_EQ(t->getRefCount(), 1);
    {
        RefPtr<Tracked> a(t);
        RefPtr<Tracked> b = a;
        EXPECT_EQ(t->getRefCount(), 3);
        // Drops the count from 3 to 2, leaving the two RefPtrs as owners; the object dies when the
        // block ends.
        t->release();
    }
    EXPECT_FALSE(alive);
}

TEST(ReleasePool, ObjectsHandedOverWhileDrainingGoInTheSameDrain) {
    Harness h;
    h.runScene(Scene::create());
    bool first = false, second = false;
    struct Chain : Tracked {
        bool* next;
        Chain(bool* a, bool* n) : Tracked(a), next(n) {}
        // Puts a new object into the pool while the pool is being emptied, so draining has to go
        // on until nothing is left.
        ~Chain() override { Tracked::make(next); }
    };
    (new Chain(&first, &second))->autorelease();
    h.step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(ReleasePool::instance().size(), 0u);
}

TEST(ReleasePool, ATextMadeForTheCallerLastsTheFrame) {
    Harness h;
    h.runScene(Scene::create());
    String* text = String::format("k%08x", 0x1234abcdu);
    EXPECT_STREQ(text->getCString(), "k1234abcd");
    EXPECT_TRUE(ReleasePool::instance().contains(text));
    h.step();
    EXPECT_FALSE(ReleasePool::instance().contains(text));
}

TEST(ReleasePool, ChildrenBelongToTheirParent) {
    Harness h;
    h.runScene(Scene::create());
    bool alive = false;
    struct TrackedNode : Node {
        bool* alive;
        ~TrackedNode() override { *alive = false; }
    };
    auto* child = new TrackedNode();
    child->alive = &alive;
    alive = true;
    // Once the frame ends, the reference taken by addChild is the one left.
    child->autorelease();
    Node* parent = Node::create();
    parent->addChild(child);
    parent->retain();
    h.step();
    EXPECT_TRUE(alive) << "held by its parent";
    parent->release();
    EXPECT_FALSE(alive) << "gone with its parent";
}

TEST(Format, FormatsLikePrintf) {
    EXPECT_EQ(formatString("Level %d", 12), "Level 12");
    EXPECT_EQ(formatString("%s-%03d", "x", 7), "x-007");
    EXPECT_EQ(formatString("%s", ""), "");
    // Long enough to show that the result is not cut to a small fixed buffer.
    std::string longText(5000, 'a');
    EXPECT_EQ(formatString("%s!", longText.c_str()), longText + "!");
}

}  // namespace
