// The level grid's menu: swallowing can be switched off after creation, so that a touch on
// one of its buttons also reaches what lies behind it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "widgets/TouchMenu.h"

namespace {

// A 100 x 60 button that records its code when it fires.
fw::MenuItem* button(std::vector<int>& fired, int code) {
    auto* normal = fw::ColorLayer::create({128, 128, 128, 255}, {100, 60});
    // The callback keeps a reference to the caller's vector, so the vector must outlive the
    // button.
    return fw::MenuItem::create(normal, [&fired, code](fw::MenuItem*) { fired.push_back(code); });
}

// What a listener registered for a node behind the menu heard.
struct Behind {
    // Filled in the order the events arrive, so a comparison checks their sequence as well as
    // their number.
    std::vector<std::string> heard;
    fw::Layer* layer = fw::Layer::create();
    Behind() {
        // The callbacks capture `this`, so a Behind must stay where it was built; a copy would
        // leave them writing into the old object.
        auto* listener = fw::TouchListener::create();
        listener->onTouchBegan = [this](fw::Touch*, fw::Event*) {
            heard.push_back("began");
            // Accepting the touch here is what entitles the listener to the moves and the end that
            // follow.
            return true;
        };
        listener->onTouchMoved = [this](fw::Touch*, fw::Event*) { heard.push_back("moved"); };
        listener->onTouchEnded = [this](fw::Touch*, fw::Event*) { heard.push_back("ended"); };
        // Ties the listener to the layer, so its turn depends on where the layer is drawn in the
        // scene.
        layer->getEventDispatcher()->addListener(listener, layer);
    }
};

struct SwallowCase {
    const char* name;
    bool switchOff;  // setSwallowTouches(false) after creation
    std::vector<std::string> behindHears;
};

// With swallowing on, the menu takes the whole touch and the layer hears nothing, not even its
// beginning. With it off, the layer hears all three stages.
const SwallowCase kSwallowCases[] = {
    {"swallowing as created", false, {}},
    {"swallowing switched off", true, {"began", "moved", "ended"}},
};

class Swallowing : public testing::TestWithParam<SwallowCase> {};

// The cases' own names contain spaces, which a test name cannot have, so "On" and "Off" are used,
// meaning swallowing on or off.
INSTANTIATE_TEST_SUITE_P(TouchMenu, Swallowing, testing::ValuesIn(kSwallowCases),
                         [](const auto& info) { return info.param.switchOff ? "Off" : "On"; });

TEST_P(Swallowing, DecidesWhetherTheListenerBehindHearsTheSameTouch) {
    fw::Harness h;
    std::vector<int> fired;
    Behind behind;
    my::Menu* menu = my::Menu::createWithArray({button(fired, 7)});
    ASSERT_NE(menu, nullptr);
    // Confirms the starting state, without which the "On" case would not test what it claims.
    ASSERT_TRUE(menu->getTouchListener()->isSwallowTouches());
    if (GetParam().switchOff) menu->setSwallowTouches(false);
    fw::Scene* scene = fw::Scene::create();
    scene->addChild(behind.layer);
    scene->addChild(menu);  // drawn later, so asked first
    h.runScene(scene);

    // The middle of the default 640 x 1136 window, where an item left at (0, 0) in the menu is
    // drawn.
    fw::Vec2 centre{320, 568};
    h.touchBegan(centre);
    // Five pixels to the side stays within the button's half width of 50, so the release still
    // counts as a tap.
    h.touchMoved(centre + fw::Vec2{5, 0});
    h.touchEnded(centre + fw::Vec2{5, 0});
    EXPECT_EQ(fired, std::vector<int>{7}) << "the menu still fires its item on a tap";
    EXPECT_EQ(behind.heard, GetParam().behindHears);
}

TEST(TouchMenu, SwitchingSwallowingBeforeTheListenerExistsDoesNothing) {
    fw::Harness h;
    // Built with plain new because create() would also run init(), which is what makes the
    // listener.
    auto* menu = new my::Menu();
    EXPECT_EQ(menu->getTouchListener(), nullptr);
    // Must cope with the listener still being null.
    menu->setSwallowTouches(false);
    EXPECT_EQ(menu->getTouchListener(), nullptr);
    ASSERT_TRUE(menu->init());
    ASSERT_NE(menu->getTouchListener(), nullptr);
    EXPECT_TRUE(menu->getTouchListener()->isSwallowTouches())
        << "the early call left nothing behind for the new listener";
    EXPECT_TRUE(menu->getTouchListener()->isRegistered());
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    // The object came from new and was given to no parent, so the test gives up its own reference
    // here.
    menu->release();
}

TEST(TouchMenu, CoversTheWindowFromItsCentre) {
    fw::Harness h(fw::Size{1080, 1920});
    my::Menu* menu = my::Menu::create();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isEnabled());
    // With the anchor ignored, the position places the menu's own origin, so items at (0, 0)
    // appear in the middle of the window: (540, 960) for 1080 x 1920.
    EXPECT_TRUE(menu->isIgnoreAnchorForPosition());
    EXPECT_EQ(menu->getAnchorPoint(), (fw::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(menu->getContentSize(), (fw::Size{1080, 1920}));
    EXPECT_EQ(menu->getPosition(), (fw::Vec2{540, 960}));
    EXPECT_TRUE(menu->isCascadeColorEnabled());
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());
}

TEST(TouchMenu, LaterItemsDrawAboveEarlierOnesAndTakeTheTapWhereTheyOverlap) {
    fw::Harness h;
    std::vector<int> fired;
    fw::MenuItem* first = button(fired, 1);
    fw::MenuItem* second = button(fired, 2);
    fw::MenuItem* third = button(fired, 3);
    second->setPosition(50, 0);  // overlaps the right half of the first
    third->setPosition(0, 300);
    my::Menu* menu = my::Menu::createWithArray({first, second, third});
    fw::Scene* scene = fw::Scene::create();
    scene->addChild(menu);
    h.runScene(scene);

    ASSERT_EQ(menu->getChildrenCount(), 3u);
    EXPECT_EQ(menu->getChildren()[0], first);
    EXPECT_EQ(menu->getChildren()[1], second);
    EXPECT_EQ(menu->getChildren()[2], third);
    // The place in the list becomes the z order, and that is what settles which of two overlapping
    // items gets the tap.
    EXPECT_EQ(first->getZOrder(), 0);
    EXPECT_EQ(second->getZOrder(), 1);
    EXPECT_EQ(third->getZOrder(), 2);

    // The first button covers x from 270 to 370 and the second from 320 to 420. At 345 both are
    // hit and the second wins; at 295 only the first is there.
    h.tap({320 + 25, 568});  // on both the first and the second
    h.tap({320 - 25, 568});  // on the first only
    EXPECT_EQ(fired, (std::vector<int>{2, 1}));
}

// The ways of listing items all give the items in the order listed.
TEST(TouchMenu, EveryCreationListsTheItemsInOrder) {
    fw::Harness h;
    std::vector<int> fired;
    fw::MenuItem* a = button(fired, 1);
    fw::MenuItem* b = button(fired, 2);
    fw::MenuItem* c = button(fired, 3);

    // The null marks the end of the list and is not added as an item.
    my::Menu* listed = my::Menu::create(a, b, c, static_cast<fw::MenuItem*>(nullptr));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->getChildren(), (std::vector<fw::Node*>{a, b, c}));

    // A fresh item is needed, since the first three already have the first menu as their parent.
    fw::MenuItem* d = button(fired, 4);
    my::Menu* single = my::Menu::createWithItem(d);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getChildren(), (std::vector<fw::Node*>{d}));

    // A list that ends at once still gives a working menu, with no children but with its listener
    // in place.
    my::Menu* empty = my::Menu::create(static_cast<fw::MenuItem*>(nullptr));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_NE(empty->getTouchListener(), nullptr);
}

}  // namespace
