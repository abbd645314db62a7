/*
 * Drives menus with simulated touches and checks which item callbacks run. Buttons append their
 * code to a vector, so a test sees both which items fired and in what order. MenuStage supplies a
 * running scene with two buttons, and tests that need another arrangement build their own on a
 * Harness. Touches act at once, while a frame is stepped where a test looks at pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

using namespace fw;

namespace {

// A 100 x 60 button whose normal image is grey and pressed image is green.
MenuItem* makeButton(std::vector<int>& fired, int code) {
    ColorLayer* normal = ColorLayer::create({128, 128, 128, 255}, {100, 60});
    ColorLayer* pressed = ColorLayer::create({0, 255, 0, 255}, {100, 60});
    // The callback keeps a reference to the caller's vector, so that vector must outlive every
    // touch that can reach the item.
    MenuItem* item =
        MenuItem::create(normal, pressed, [&fired, code](MenuItem*) { fired.push_back(code); });
    return item;
}

struct MenuStage {
    // Declared first so that the harness is up before the initializer of the scene below creates a
    // node.
    Harness h;
    std::vector<int> fired;
    Scene* scene = Scene::create();
    MenuItem* a;
    MenuItem* b;
    Menu* menu;
    Vec2 centre;
    // Item a at the window centre, item b 200 pixels above it.
    MenuStage() {
        a = makeButton(fired, 1);
        b = makeButton(fired, 2);
        // Item positions count from the menu's origin, which shows at the window centre: b's
        // centre is at (320, 768) and it covers y 738 to 798.
        b->setPosition(0, 200);
        menu = Menu::create({a, b});
        scene->addChild(menu);
        h.runScene(scene);
        centre = {320, 568};
    }
};

struct TapCase {
    const char* name;
    std::vector<Vec2>
        path;  // began at the first point, moved through the middle, ended at the last
    std::vector<int> fired;
};

// Offsets from the window centre: a covers x -50..50, y -30..30; b is 200 higher.
const TapCase kTaps[] = {
    {"began and ended on a", {{0, 0}, {10, 5}}, {1}},
    {"began on a, ended off it", {{0, 0}, {80, 0}}, {}},
    {"began off, ended on a", {{80, 0}, {0, 0}}, {}},
    {"began on a, ended on b", {{0, 0}, {0, 200}}, {}},
    {"began on a, left and came back", {{0, 0}, {0, 100}, {0, 10}}, {1}},
    {"on b", {{20, 210}, {20, 190}}, {2}},
    {"between the items", {{0, 100}, {0, 100}}, {}},
};

class Taps : public ::testing::TestWithParam<TapCase> {};
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Menu, Taps, ::testing::ValuesIn(kTaps), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so "began on a, ended off it"
    // becomes "began_on_a__ended_off_it".
    std::string n = info.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST_P(Taps, AnItemFiresOnlyWhenTheTouchThatBeganOnItEndsOnIt) {
    MenuStage s;
    const TapCase& c = GetParam();
    s.h.touchBegan(s.centre + c.path.front());
    // Only the inner points are sent as moves. A two-point path has none, so in "began on a, ended
    // off it" the menu learns that the touch left the item from the end position alone.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) s.h.touchMoved(s.centre + c.path[i]);
    EXPECT_TRUE(s.fired.empty()) << "nothing fires before the touch ends";
    s.h.touchEnded(s.centre + c.path.back());
    EXPECT_EQ(s.fired, c.fired);
}

TEST(Menu, ShowsThePressedImageWhileTheTouchIsOnTheItem) {
    MenuStage s;
    s.h.touchBegan(s.centre);
    s.h.step();
    EXPECT_TRUE(s.a->isSelected());
    EXPECT_EQ(s.h.pixel(320, 568), Rgba(0, 255, 0));
    // 100 above the centre is on neither item: a ends at 30 and b starts at 170.
    s.h.touchMoved(s.centre + Vec2(0, 100));
    s.h.step();
    EXPECT_FALSE(s.a->isSelected());
    EXPECT_EQ(s.h.pixel(320, 568), Rgba(128, 128, 128));
    s.h.touchMoved(s.centre);
    // Read without a step: the selected state follows the touch itself, not the next frame.
    EXPECT_TRUE(s.a->isSelected());
    s.h.touchEnded(s.centre);
    EXPECT_FALSE(s.a->isSelected());
}

TEST(Menu, DisabledMenusItemsAndHiddenItemsDoNotFire) {
    {
        MenuStage s;
        s.menu->setEnabled(false);
        s.h.tap(s.centre);
        EXPECT_TRUE(s.fired.empty());
    }
    {
        MenuStage s;
        s.a->setEnabled(false);
        s.h.tap(s.centre);
        // The second tap shows that disabling one item leaves the other working.
        s.h.tap(s.centre + Vec2(0, 200));
        EXPECT_EQ(s.fired, std::vector<int>{2});
    }
    {
        MenuStage s;
        s.a->setVisible(false);
        s.h.tap(s.centre);
        EXPECT_TRUE(s.fired.empty());
    }
    {
        MenuStage s;  // a menu whose parent is hidden
        Node* holder = Node::create();
        // Between leaving the scene and joining the holder the menu has no parent to keep it
        // alive, so the test holds its own reference until addChild has taken over.
        s.menu->retain();
        s.menu->removeFromParent(false);
        holder->addChild(s.menu);
        s.menu->release();
        s.scene->addChild(holder);
        holder->setVisible(false);
        s.h.tap(s.centre);
        EXPECT_TRUE(s.fired.empty());
    }
}

TEST(Menu, AnItemScaledToNothingIsNotHit) {
    MenuStage s;
    // One axis at zero is enough to leave the item without area, and such a transform has no
    // inverse to map a touch back with. Each axis is tried in turn.
    s.a->setScale(0, 1);
    s.h.tap(s.centre);
    s.a->setScale(1, 0);
    s.h.tap(s.centre);
    EXPECT_TRUE(s.fired.empty());
    s.a->setScale(1);
    s.h.tap(s.centre);
    // A single entry proves both that the item works again at full scale and that the two earlier
    // taps left nothing behind.
    EXPECT_EQ(s.fired, std::vector<int>{1});
}

TEST(Menu, ActivatingByCodeCallsTheCallbackOnce) {
    MenuStage s;
    s.b->activate();
    EXPECT_EQ(s.fired, std::vector<int>{2});
}

TEST(Menu, OverlappingItemsGoToTheLaterOne) {
    Harness h;
    std::vector<int> fired;
    MenuItem* under = makeButton(fired, 1);
    MenuItem* over = makeButton(fired, 2);
    over->setPosition(30, 0);
    Scene* scene = Scene::create();
    scene->addChild(Menu::create({under, over}));
    h.runScene(scene);
    // Relative to the centre, the first item covers x -50 to 50 and the second -20 to 80, so 10
    // lies on both and -40 on the first alone.
    h.tap({320 + 10, 568});  // on both
    h.tap({320 - 40, 568});  // on the first only
    EXPECT_EQ(fired, (std::vector<int>{2, 1}));
    EXPECT_LT(under->getZOrder(), over->getZOrder());
}

TEST(Menu, SwallowsItsTouchesUnlessToldNotTo) {
    for (bool swallow : {true, false}) {
        MenuStage s;
        int behindHeard = 0;
        TouchListener* behind = TouchListener::create();
        behind->onTouchBegan = [&](Touch*, Event*) {
            ++behindHeard;
            return true;
        };
        // Registered for the scene, which is drawn before (behind) the menu.
        s.scene->getEventDispatcher()->addListener(behind, s.scene);
        s.menu->setSwallowTouches(swallow);
        s.h.tap(s.centre);                 // on an item
        s.h.tap(s.centre + Vec2(0, 100));  // on no item: the menu does not claim it
        EXPECT_EQ(s.fired, std::vector<int>{1});
        // When swallowing, the tap on the item stops at the menu and the listener behind hears
        // just the other one. Otherwise it hears both, and the item still fires once.
        EXPECT_EQ(behindHeard, swallow ? 1 : 2) << "swallow " << swallow;
    }
}

TEST(Menu, ACallbackMayRemoveTheMenu) {
    Harness h;
    Scene* scene = Scene::create();
    // Declared ahead of the item because the callback captures it by reference; it is filled in
    // before any tap can run the callback.
    Menu* menu = nullptr;
    int calls = 0;
    MenuItem* item =
        MenuItem::create(ColorLayer::create({1, 2, 3, 255}, {100, 100}), [&](MenuItem*) {
            ++calls;
            // This runs while the menu is still handling the end of the touch, so the menu has to
            // cope with losing its place in the scene midway. The second tap then finds nothing to
            // hit.
            menu->removeFromParent();
        });
    menu = Menu::create({item});
    scene->addChild(menu);
    h.runScene(scene);
    h.tap({320, 568});
    h.step();
    h.tap({320, 568});
    EXPECT_EQ(calls, 1);
}

TEST(Menu, AnItemRemovedWhileTouchedIsForgotten) {
    MenuStage s;
    s.h.touchBegan(s.centre);
    s.a->removeFromParent();
    s.h.step();  // the item is gone for good
    s.h.touchMoved(s.centre + Vec2(1, 1));
    s.h.touchEnded(s.centre);
    EXPECT_TRUE(s.fired.empty());
    // A fresh tap on the other item shows that the menu did not stay stuck on the touch whose item
    // vanished.
    s.h.tap(s.centre + Vec2(0, 200));
    EXPECT_EQ(s.fired, std::vector<int>{2});
}

TEST(Menu, ASecondFingerIsDeclinedWhileTheFirstIsDown) {
    MenuStage s;
    s.h.touchBegan(s.centre, 1);
    // The second finger goes down and up on b while the first holds a. If the menu followed it, 2
    // would appear in the list or the first finger's tap would be lost.
    s.h.touchBegan(s.centre + Vec2(0, 200), 2);
    s.h.touchEnded(s.centre + Vec2(0, 200), 2);
    s.h.touchEnded(s.centre, 1);
    EXPECT_EQ(s.fired, std::vector<int>{1});
}

TEST(ToggleItem, MovesToTheNextItemBeforeCallingBack) {
    Harness h;
    std::vector<size_t> seen;
    std::vector<int> unused;
    ToggleItem* toggle = nullptr;
    // The pointer is captured by reference since it gets its value only when create returns; the
    // callback reads it later, at the tap.
    toggle = ToggleItem::create([&](MenuItem*) { seen.push_back(toggle->getSelectedIndex()); },
                                {makeButton(unused, 0), makeButton(unused, 1)});
    ASSERT_NE(toggle, nullptr);
    toggle->setSelectedIndex(1);
    EXPECT_TRUE(toggle->getItems()[1]->isVisible());
    EXPECT_FALSE(toggle->getItems()[0]->isVisible());
    toggle->setSelectedIndex(5);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    Scene* scene = Scene::create();
    scene->addChild(Menu::create({toggle}));
    h.runScene(scene);
    h.tap({320, 568});
    h.tap({320, 568});
    // From index 1 of two items the first tap wraps to 0 and the second moves to 1. Calling back
    // before the move would give 1, 0. Just two entries also show that setSelectedIndex does not
    // call back.
    EXPECT_EQ(seen, (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(unused.empty()) << "the shown items' own callbacks are not called";
    // With no items there is nothing to show, so creation yields null instead of an empty toggle.
    EXPECT_EQ(ToggleItem::create(nullptr, {}), nullptr);
}

}  // namespace
