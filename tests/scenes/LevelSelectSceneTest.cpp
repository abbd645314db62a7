// The level select: which page shows first, locks, numbers and stars, the squeeze of level
// 100, swipes that start on buttons, taps that start games, and the ways home.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SceneStage.h"
#include "data/GameData.h"
#include "scenes/GameScene.h"
#include "scenes/LevelSelectLayer.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/TitleScene.h"
#include "widgets/PageView.h"
#include "widgets/TouchMenu.h"

namespace {

// Offsets of the button centres from the grid's origin, in units that the tests multiply by u:
// columns 110 apart around zero, rows 114 apart from the top down.
constexpr float kColumnX[5] = {-220, -110, 0, 110, 220};
constexpr float kRowY[5] = {178, 64, -50, -164, -278};

// Needs a stage that already exists, because its constructor drops the GameData that receives
// highest here. Sheet and level are set before createScene, so the pages are built from them.
LevelSelectScene* startLevelSelect(SceneStage& s, int highest) {
    s.loadSheet();
    GameData::getInstance()->highestLevel = highest;
    s.h.runScene(LevelSelectScene::createScene());
    return s.front<LevelSelectScene>();
}

// The open levels of a page by number.
std::map<int, fw::MenuItem*> openLevels(LevelSelectLayer* page) {
    // Keyed by the number read from the label inside the normal image, so a test sees the level a
    // player would read. A page without a menu gives an empty map, and two items with the same
    // number would count as one.
    std::map<int, fw::MenuItem*> levels;
    my::Menu* menu = fw::Harness::findFirst<my::Menu>(page);
    if (!menu) return levels;
    for (fw::Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<fw::MenuItem*>(child);
        fw::Label* number =
            item ? fw::Harness::findFirst<fw::Label>(item->getNormalImage()) : nullptr;
        if (number) levels[std::stoi(number->getString())] = item;
    }
    return levels;
}

LevelSelectLayer* pageOf(LevelSelectScene* scene, int index) {
    return dynamic_cast<LevelSelectLayer*>(
        scene->getPageView()->getPages().at(static_cast<size_t>(index)));
}

// Counts row by row from the top left, 1 to 25: level 7 gives i = 6, column 1 and row 1, so (-110,
// 64) times u. The point is relative to the grid's origin, so screen points need the stage's
// centre added.
fw::Vec2 gridPoint(int levelOnPage, float u) {
    int i = levelOnPage - 1;
    return {kColumnX[i % 5] * u, kRowY[i / 5] * u};
}

struct PageCase {
    int highest;
    int shownFirst;
    int open[4];       // open levels on each page
    float numberY[4];  // height of the numbers on each page, in units (0: none open)
};

// The rows fit a first page of (highest - 1) / 25: 26 gives 1 and 60 gives 2. Pages below it are
// fully open, pages above it fully locked. Numbers sit at 46 on a page with one open level and at
// 50 on pages with ten or more.
const PageCase kPages[] = {
    {1, 0, {1, 0, 0, 0}, {46, 0, 0, 0}},
    {26, 1, {25, 1, 0, 0}, {50, 46, 0, 0}},
    {60, 2, {25, 25, 10, 0}, {50, 50, 50, 0}},
    {100, 3, {25, 25, 25, 25}, {50, 50, 50, 50}},
};

class LevelPages : public testing::TestWithParam<PageCase> {};

INSTANTIATE_TEST_SUITE_P(LevelSelect, LevelPages, testing::ValuesIn(kPages), [](const auto& info) {
    return "Highest" + std::to_string(info.param.highest);
});

// Checks each page from two sides: the open levels come from the menu, the locks from their
// sprites, and together they must fill the 25 cells of the page.
TEST_P(LevelPages, ShowTheHighestLevelsPageWithLocksAboveIt) {
    const PageCase& c = GetParam();
    SceneStage s;
    LevelSelectScene* scene = startLevelSelect(s, c.highest);
    ASSERT_NE(scene, nullptr);
    float u = s.u();
    PageView* view = scene->getPageView();
    EXPECT_EQ(view->getCurrentScreen(), c.shownFirst);
    // The exact resting place right after the start shows that the scene opens on this page
    // without a slide towards it.
    EXPECT_EQ(view->getPositionX(), view->positionForPageWithNumber(c.shownFirst).x);
    ASSERT_EQ(view->getTotalScreens(), 4);

    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        LevelSelectLayer* page = pageOf(scene, p);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getStage(), 25 * p);
        std::map<int, fw::MenuItem*> open = openLevels(page);
        ASSERT_EQ(static_cast<int>(open.size()), c.open[p]);
        std::vector<fw::Sprite*> locks = spritesOf(page, "icon_lock.png");
        EXPECT_EQ(static_cast<int>(locks.size()), 25 - c.open[p]);
        for (auto& [level, item] : open) {
            EXPECT_LE(level, c.highest);
            // Page p holds the levels 25p + 1 to 25p + 25, so 26 is the first on the second page.
            EXPECT_EQ(level - 25 * p >= 1 && level - 25 * p <= 25, true) << level;
            fw::Vec2 at = gridPoint(level - 25 * p, u);
            EXPECT_NEAR(item->getPositionX(), at.x, 0.01f) << level;
            EXPECT_NEAR(item->getPositionY(), at.y, 0.01f) << level;
            for (fw::Node* face : {item->getNormalImage(), item->getSelectedImage()}) {
                fw::Label* number = fw::Harness::findFirst<fw::Label>(face);
                ASSERT_NE(number, nullptr);
                EXPECT_NEAR(number->getPositionX(), 44 * u, 0.01f);
                EXPECT_NEAR(number->getPositionY(), c.numberY[p] * u, 0.01f) << level;
                EXPECT_FLOAT_EQ(number->getFontSize(), 46 * u);
                EXPECT_EQ(number->getColor(), (fw::Rgb{36, 58, 36}));
                // Only level 100 has three digits, so it alone is squeezed to 0.9 of its width.
                EXPECT_FLOAT_EQ(number->getScaleX(), level > 99 ? 0.9f : 1.0f) << level;
            }
            EXPECT_NEAR(item->getContentSize().width, 88 * u, 0.01f);
            EXPECT_NEAR(item->getContentSize().height, 92 * u, 0.01f);
        }
        // Locks sit on the grid of the locked levels, over their boxes.
        for (size_t k = 0; k < locks.size(); ++k) {
            // Locks are expected in level order after the open ones: with 10 open, the lock at k =
            // 0 belongs to cell 11. The number is a place on the page, not the level's own number.
            int level = c.open[p] + static_cast<int>(k) + 1;
            fw::Vec2 at = s.centre() + gridPoint(level, u);
            EXPECT_NEAR(locks[k]->getPositionX(), at.x, 0.01f) << level;
            EXPECT_NEAR(locks[k]->getPositionY(), at.y, 0.01f) << level;
            EXPECT_EQ(locks[k]->getColor(), (fw::Rgb{36, 58, 36}));
            EXPECT_FLOAT_EQ(locks[k]->getScale(), u);
        }
    }
}

TEST(LevelSelect, StarsShowTheBestWinOfEachLevel) {
    SceneStage s;
    // The results are stored before the scene is built, and after the stage, whose constructor
    // would drop them.
    GameData* data = GameData::getInstance();
    data->setDisk(1, 40, 24);  // margin 16: two stars
    data->setDisk(2, 44, 20);  // margin 24: three
    data->setDisk(3, 33, 31);  // margin 2: one
    data->setDisk(5, 10, 0);   // wipe-out: three
    LevelSelectScene* scene = startLevelSelect(s, 6);
    std::map<int, fw::MenuItem*> open = openLevels(pageOf(scene, 0));
    // Levels 4 and 6 are open without a result and show no stars. Level 5 gets three although its
    // margin of 10 is below the 16 that gives level 1 two, so a wipe-out counts apart from the
    // margin.
    const std::map<int, int> expected{{1, 2}, {2, 3}, {3, 1}, {4, 0}, {5, 3}, {6, 0}};
    float u = s.u();
    for (auto [level, stars] : expected) {
        SCOPED_TRACE("level " + std::to_string(level));
        fw::Node* face = open.at(level)->getNormalImage();
        for (int k = 1; k <= 3; ++k) {
            std::vector<fw::Sprite*> shown = spritesOf(face, "star" + std::to_string(k) + ".png");
            // One picture stands for the whole rating: three stars are a single star3.png, with no
            // star1.png or star2.png beside it.
            ASSERT_EQ(shown.size(), k == stars ? 1u : 0u) << "star" << k;
            if (shown.empty()) continue;
            EXPECT_NEAR(shown[0]->getPositionX(), 44 * u, 0.01f);
            EXPECT_NEAR(shown[0]->getPositionY(), 16 * u, 0.01f);
            EXPECT_FLOAT_EQ(shown[0]->getScale(), u);
        }
    }
}

struct PlacementCase {
    fw::Size frame;
    float f;  // the lift of the heading and the home button
    int radius;
};

TEST(LevelSelect, PlacesTheHeadingHomeButtonAndDotsByTheScreen) {
    // The two frames at most 1.67 times as high as wide lower the heading and button by 20 units;
    // the two at about 1.78 do not. The radii fit 6 / 640 of the width cut to a whole number: 1080
    // gives 10.125, so 10, and 600 gives 5.625, so 5.
    const PlacementCase cases[] = {
        {{640, 960}, -20, 6}, {{640, 1136}, 0, 6}, {{1080, 1920}, 0, 10}, {{600, 1000}, -20, 5}};
    for (const PlacementCase& c : cases) {
        SceneStage s(c.frame);
        LevelSelectScene* scene = startLevelSelect(s, 1);
        float u = s.u();
        fw::Vec2 mid = s.centre();
        SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
        fw::Label* heading = fw::Harness::findLabel(scene, "Choose a Level");
        ASSERT_NE(heading, nullptr);
        EXPECT_NEAR(heading->getPositionX(), mid.x + 20 * u, 0.01f);
        EXPECT_NEAR(heading->getPositionY(), mid.y + (370 + c.f) * u, 0.01f);
        EXPECT_FLOAT_EQ(heading->getFontSize(), 50 * u);

        fw::Label* home = fw::Harness::findLabel(scene, "Home");
        ASSERT_NE(home, nullptr);
        // The label lies in a face of the button and the face in the button itself, hence two
        // parents up.
        auto* button = dynamic_cast<fw::MenuItem*>(home->getParent()->getParent());
        ASSERT_NE(button, nullptr);
        fw::Vec2 centre = fw::Harness::centreOf(button);
        EXPECT_NEAR(centre.x, mid.x - 222 * u, 0.01f);
        EXPECT_NEAR(centre.y, mid.y + (365 + c.f) * u, 0.01f);
        EXPECT_NEAR(button->getContentSize().width, 84 * u, 0.01f);
        EXPECT_NEAR(button->getContentSize().height, 92 * u, 0.01f);
        EXPECT_NEAR(home->getPositionY(), 12 * u, 0.01f);
        ASSERT_EQ(spritesOf(button->getNormalImage(), "icon_home.png").size(), 1u);

        PageView* view = scene->getPageView();
        EXPECT_EQ(view->getIndicatorRadius(), c.radius);
        EXPECT_NEAR(view->getPagesIndicatorPosition().x, mid.x, 0.01f);
        EXPECT_NEAR(view->getPagesIndicatorPosition().y, mid.y - 370 * u, 0.01f);
        EXPECT_EQ(view->getIndicatorSelectedColor(), (fw::Rgba{255, 255, 255, 255}));
    }
}

// Where a finger on an open level's button goes, and whether a game starts.
struct TouchCase {
    const char* name;
    float travel;  // to the right, from the button's centre
    bool startsGame;
    int pageAfter;
};

// The slide starts at 30, so the view shifts by the travel less 30. At 34 it is 4 off and the game
// starts, at 35 it is 5 off and it does not. At 200 the shift of 170 passes the 100 needed to turn
// from page 2 to page 1.
const TouchCase kTouches[] = {
    {"Tap", 0, true, 2},
    {"NoSlideYet", 29, true, 2},
    {"SlideLeavesTheViewUnder5Off", 34, true, 2},
    {"SlideLeavesTheView5Off", 35, false, 2},
    {"SwipeTurnsThePage", 200, false, 1},
};

class LevelTouches : public testing::TestWithParam<TouchCase> {};

INSTANTIATE_TEST_SUITE_P(LevelSelect, LevelTouches, testing::ValuesIn(kTouches),
                         [](const auto& info) { return info.param.name; });

TEST_P(LevelTouches, StartAGameOnlyFromARestingPage) {
    const TouchCase& c = GetParam();
    SceneStage s;
    LevelSelectScene* scene = startLevelSelect(s, 60);  // the third page shows
    fw::RefPtr<LevelSelectScene> keep(scene);           // to look at after it has gone
    fw::MenuItem* button = openLevels(pageOf(scene, 2)).at(51);
    fw::Vec2 from = fw::Harness::centreOf(button);
    fw::Vec2 to = from + fw::Vec2{c.travel, 0};
    s.h.touchBegan(from);
    // The view follows from the move that starts the slide. Without this stop at 30, a single move
    // to 35 would start the slide there and shift nothing.
    if (c.travel >= 30) s.h.touchMoved(from + fw::Vec2{30, 0});
    s.h.touchMoved(to);
    s.h.touchEnded(to);
    // Long enough for the quarter-second snap of the pages and the 0.3 second fade to the game.
    s.h.advance(0.5f);
    EXPECT_EQ(scene->getPageView()->getCurrentScreen(), c.pageAfter);
    if (c.startsGame) {
        EXPECT_NE(s.front<GameScene>(), nullptr);
        EXPECT_EQ(GameData::getInstance()->currentLevel, 51);
    } else {
        EXPECT_EQ(s.front<LevelSelectScene>(), scene);
        EXPECT_EQ(GameData::getInstance()->currentLevel, 1);
    }
}

TEST(LevelSelect, ATapWhileThePagesStillMoveStartsNothing) {
    SceneStage s;
    LevelSelectScene* scene = startLevelSelect(s, 60);
    PageView* view = scene->getPageView();
    // A swipe to the second page, released; a tap at once on a level there.
    s.h.drag({320, 300}, {520, 300}, 4);
    // The current page changes at the release, while the view is still on its way, so this number
    // alone does not tell that the page rests.
    ASSERT_EQ(view->getCurrentScreen(), 1);
    s.h.step();
    fw::MenuItem* level30 = openLevels(pageOf(scene, 1)).at(30);
    s.h.tapNode(level30);
    s.h.step();
    EXPECT_EQ(s.front<LevelSelectScene>(), scene);

    // Once the page rests, the same tap starts level 30.
    s.h.advance(0.3f);
    s.h.tapNode(level30);
    s.h.step();
    // After one step the running scene is still the transition, so its length can be read, and
    // front already finds the game behind it.
    auto* fade = dynamic_cast<fw::FadeTransition*>(s.h.runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
    EXPECT_NE(s.front<GameScene>(), nullptr);
    EXPECT_EQ(GameData::getInstance()->currentLevel, 30);
}

TEST(LevelSelect, LockedLevelsDoNotReact) {
    SceneStage s;
    LevelSelectScene* scene = startLevelSelect(s, 3);
    // With three levels open, cell 4 is the first locked one, at (110, 178) units from the centre.
    // A locked level has no menu item to aim at, so the tap goes to a point.
    s.h.tap(s.centre() + gridPoint(4, s.u()));
    s.h.advance(0.5f);
    EXPECT_EQ(s.front<LevelSelectScene>(), scene);
    EXPECT_EQ(GameData::getInstance()->currentLevel, 1);
}

TEST(LevelSelect, HomeButtonAndBackKeyGoToTheTitle) {
    for (bool byKey : {false, true}) {
        SceneStage s;
        // Set after the stage, which drops the old GameData, and before either way home can build
        // the title scene.
        GameData::getInstance()->signInTried = true;
        LevelSelectScene* scene = startLevelSelect(s, 10);
        s.h.keyReleased(fw::KeyCode::Menu);
        s.h.step();
        ASSERT_EQ(s.front<LevelSelectScene>(), scene) << "other keys are ignored";
        if (byKey) {
            s.h.pressBack();
        } else {
            fw::Label* home = fw::Harness::findLabel(scene, "Home");
            s.h.tapNode(home->getParent()->getParent());
        }
        s.h.step();
        auto* fade = dynamic_cast<fw::FadeTransition*>(s.h.runningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
        EXPECT_NE(s.front<TitleScene>(), nullptr);
        EXPECT_EQ(GameData::getInstance()->currentLevel, 1) << "no game was chosen";
    }
}

// Two requests in one frame: the first is taken whole (its level, its one sound, its
// scene) and the second builds and sounds nothing.
TEST(LevelSelect, OnlyTheFirstOfTwoRequestsInAFrameChangesTheScene) {
    enum Press { LEVEL_4, LEVEL_7, BACK };
    struct Case {
        Press first, second;
        bool toGame;
        int level;
    };
    // Both orders of levels 4 and 7 are tried, so the winner must follow from the order of the
    // presses and not from the buttons' places.
    const Case cases[] = {
        {LEVEL_4, BACK, true, 4},
        {BACK, LEVEL_4, false, 1},
        {LEVEL_4, LEVEL_7, true, 4},
        {LEVEL_7, LEVEL_4, true, 7},
    };
    for (const Case& c : cases) {
        SceneStage s;
        GameData::getInstance()->signInTried = true;
        LevelSelectScene* scene = startLevelSelect(s, 10);
        GameData::getInstance()->currentLevel = 1;
        const auto levels = openLevels(pageOf(scene, 0));
        auto press = [&](Press p) {
            if (p == BACK)
                s.h.pressBack();
            else
                s.h.tapNode(levels.at(p == LEVEL_4 ? 4 : 7));
        };
        press(c.first);
        press(c.second);  // in the same frame, before the scene changes
        s.h.step();
        EXPECT_EQ(s.front<GameScene>() != nullptr, c.toGame) << c.first << " then " << c.second;
        EXPECT_EQ(s.front<TitleScene>() != nullptr, !c.toGame);
        EXPECT_EQ(GameData::getInstance()->currentLevel, c.level);
        // One entry proves that the second press made no sound, whichever kind came first.
        EXPECT_EQ(s.soundNames(), std::vector<std::string>{"sound/decide.ogg"});
    }
}

// Every button of the title and the level select confirms with one decide sound, played
// through GameSound so that the sound switch applies to it.
struct DecideCase {
    const char* name;
    bool onTitle;
    void (*press)(SceneStage& s, fw::Node* front);
};

// The caption must be on the scene, as the label found is used without a check.
fw::Node* itemWith(fw::Node* root, const std::string& caption) {
    return fw::Harness::findLabel(root, caption)->getParent()->getParent();
}

const DecideCase kDecides[] = {
    {"TitlePlay", true, [](SceneStage& s, fw::Node* f) { s.h.tapNode(itemWith(f, "Play")); }},
    {"TitleLeaderboards", true,
     [](SceneStage& s, fw::Node* f) { s.h.tapNode(itemWith(f, "Leaderboards")); }},
    {"TitleMoreApps", true,
     [](SceneStage& s, fw::Node* f) { s.h.tapNode(itemWith(f, "More Apps")); }},
    {"LevelSelectHome", false,
     [](SceneStage& s, fw::Node* f) { s.h.tapNode(itemWith(f, "Home")); }},
    {"LevelSelectBackKey", false, [](SceneStage& s, fw::Node*) { s.h.pressBack(); }},
    {"LevelSelectLevel", false,
     [](SceneStage& s, fw::Node* f) {
         // The cast holds because onTitle is false here, so front is the level select; with 10 as
         // the highest level, 4 is open on the first page.
         s.h.tapNode(openLevels(pageOf(static_cast<LevelSelectScene*>(f), 0)).at(4));
     }},
};

class DecideSound : public testing::TestWithParam<DecideCase> {};

INSTANTIATE_TEST_SUITE_P(Scenes, DecideSound, testing::ValuesIn(kDecides),
                         [](const auto& info) { return info.param.name; });

TEST_P(DecideSound, APressedButtonPlaysItThroughGameSound) {
    const DecideCase& c = GetParam();
    SceneStage s;
    GameData::getInstance()->signInTried = true;
    fw::Node* front = nullptr;
    if (c.onTitle) {
        s.h.runScene(TitleScene::createScene());
        front = s.front<TitleScene>();
    } else {
        front = startLevelSelect(s, 10);
    }
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(s.sounds.empty()) << "nothing is played on entry";
    c.press(s, front);
    s.h.step();
    EXPECT_EQ(s.soundNames(), (std::vector<std::string>{"sound/decide.ogg"}));
}

}  // namespace
