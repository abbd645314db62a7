// The page view: drags become slides after 30 pixels, releases snap to a page (a neighbour
// after 100 pixels of slide), the edges resist by the margin, and dots show the pages.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Harness.h"
#include "widgets/PageView.h"

namespace {

constexpr float kWidth = 640;
constexpr float kMidY = 568;

struct Recorder : PageViewDelegate {
    std::vector<std::string> heard;
    void pageViewDidStartSliding(PageView*) override { heard.push_back("sliding"); }
    void pageViewDidMoveToPage(PageView*, int page) override {
        heard.push_back("page " + std::to_string(page));
    }
};

// Four empty pages in a view of the whole 640 x 1136 window, showing `page`.
struct Pages {
    // Declared first, so it exists before the constructor creates any layer or view, and outlives
    // the other members.
    fw::Harness h;
    Recorder recorder;
    std::vector<fw::Layer*> layers;
    PageView* view = nullptr;

    // A positive widthOffset brings the pages closer together than the window is wide. The
    // delegate is set before selectPage, yet the recorder starts empty, because a jump does not
    // notify.
    explicit Pages(int page = 0, int widthOffset = 0) {
        for (int i = 0; i < 4; ++i) layers.push_back(fw::Layer::create());
        view = PageView::createWithLayers(layers, widthOffset);
        view->setDelegate(&recorder);
        view->selectPage(page);
        fw::Scene* scene = fw::Scene::create();
        scene->addChild(view);
        h.runScene(scene);
    }
    // The view moves left to show later pages, so this is zero or negative: page 2 rests at -1280
    // without an offset.
    float rest(int page) const { return view->positionForPageWithNumber(page).x; }
    // Lets the snap animation finish.
    void settle() { h.advance(0.3f); }
};

// Uses an offset of 40 so that spacing and page size differ: pages stay 640 wide but lie 600
// apart, page 2 at 1200, and the view goes to -1200 to show it.
TEST(PageView, StartsWithTheDocumentedSettingsAndLaysThePagesSideBySide) {
    Pages p(0, 40);
    PageView* v = p.view;
    EXPECT_EQ(v->getDelegate(), &p.recorder);
    EXPECT_EQ(v->getMinimumTouchLengthToSlide(), 30);
    EXPECT_EQ(v->getMinimumTouchLengthToChangePage(), 100);
    EXPECT_TRUE(v->getStealTouches());
    EXPECT_TRUE(v->getShowPagesIndicator());
    EXPECT_EQ(v->getPagesIndicatorPosition(), (fw::Vec2{320, 95}));  // ceil(1136 / 12)
    EXPECT_EQ(v->getCurrentScreen(), 0);
    EXPECT_EQ(v->getPagesWidthOffset(), 40);
    // A margin as wide as the window lets the view follow the finger fully past the first and last
    // page.
    EXPECT_EQ(v->getMarginOffset(), kWidth);
    EXPECT_EQ(v->getIndicatorSelectedColor(), (fw::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(v->getIndicatorRadius(), 3);
    EXPECT_TRUE(v->isTouchEnabled());
    ASSERT_EQ(v->getTotalScreens(), 4);
    for (int i = 0; i < 4; ++i) {
        fw::Layer* page = v->getPages()[static_cast<size_t>(i)];
        EXPECT_EQ(page, p.layers[static_cast<size_t>(i)]);
        EXPECT_EQ(page->getParent(), v);
        EXPECT_EQ(page->getAnchorPoint(), (fw::Vec2{0, 0}));
        EXPECT_EQ(page->getContentSize(), (fw::Size{640, 1136}));
        EXPECT_EQ(page->getPosition(), (fw::Vec2{600.0f * static_cast<float>(i), 0}));
        EXPECT_EQ(v->positionForPageWithNumber(i), (fw::Vec2{-600.0f * static_cast<float>(i), 0}));
    }
}

TEST(PageView, AnEmptyListIsOnlyLogged) {
    fw::Harness h;
    std::vector<std::string> errors;
    fw::setLogHandler([&](fw::LogPriority priority, const std::string&, const std::string& text) {
        if (priority == fw::LogPriority::Error) errors.push_back(text);
    });
    PageView* view = PageView::createWithLayers({}, 0);
    // Taken off before the first ASSERT, which could return early and leave a handler that refers
    // to the dead errors list.
    fw::setLogHandler({});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("initWithLayers"), std::string::npos) << errors[0];
    EXPECT_EQ(view->getTotalScreens(), 0);
    // Without pages the answer is still 0, though no page has that number; the calls for page 0
    // that follow must start no action.
    EXPECT_EQ(view->pageNumberForPosition({}), 0);
    view->selectPage(0);
    view->moveToPage(0);
    EXPECT_EQ(view->getNumberOfRunningActions(), 0u);
}

// A drag from the middle of the screen: offsets of each move from where the touch began,
// where the view is (relative to the first page's rest) after the last move, and the page
// it settles on after the release.
struct DragCase {
    const char* name;
    int startPage;
    std::vector<float> moves;
    float viewAfterMoves;  // offset from the start page's resting position
    int settlesOn;
    std::vector<std::string> heard;
};

// The slide starts at 30, and the view then moves by the travel less 30: -130 gives -100, just
// enough to turn the page, while -129 gives -99 and returns. Long slides go to the nearest page:
// -970 is 1.52 pages of 640, so page 2 and not only the neighbour.
const DragCase kDrags[] = {
    {"29 units do nothing", 1, {-10, -29}, 0, 1, {"page 1"}},
    {"30 units start a slide without a jump", 1, {-30}, 0, 1, {"sliding", "page 1"}},
    {"sliding follows from where it began", 1, {-30, -50}, -20, 1, {"sliding", "page 1"}},
    {"99 units of slide return", 1, {-30, -129}, -99, 1, {"sliding", "page 1"}},
    {"100 units of slide turn to the next page", 1, {-30, -130}, -100, 2, {"sliding", "page 2"}},
    {"100 units right turn to the previous page", 1, {30, 130}, 100, 0, {"sliding", "page 0"}},
    {"a slide past the middle lands on the nearest page",
     0,
     {-30, -360},
     -330,
     1,
     {"sliding", "page 1"}},
    {"past the middle of the next two, on the page after",
     0,
     {-30, -1000},
     -970,
     2,
     {"sliding", "page 2"}},
    {"back to near the start after a long slide",
     1,
     {-30, -300, -80},
     -50,
     1,
     {"sliding", "page 1"}},
    {"no page before the first", 0, {30, 200}, 170, 0, {"sliding", "page 0"}},
    {"no page after the last", 3, {-30, -200}, -170, 3, {"sliding", "page 3"}},
};

class Drags : public testing::TestWithParam<DragCase> {};

INSTANTIATE_TEST_SUITE_P(PageView, Drags, testing::ValuesIn(kDrags), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST_P(Drags, MoveThePagesAndSettle) {
    const DragCase& c = GetParam();
    Pages p(c.startPage);
    fw::Vec2 start{320, kMidY};
    p.h.touchBegan(start);
    for (float dx : c.moves) {
        p.h.touchMoved(start + fw::Vec2{dx, 0});
        p.h.step();
    }
    EXPECT_FLOAT_EQ(p.view->getPositionX(), p.rest(c.startPage) + c.viewAfterMoves);
    EXPECT_EQ(p.view->getPositionY(), 0);
    p.h.touchEnded(start + fw::Vec2{c.moves.back(), 0});
    EXPECT_EQ(p.view->getCurrentScreen(), c.settlesOn) << "the page changes at once";
    p.settle();
    EXPECT_FLOAT_EQ(p.view->getPositionX(), p.rest(c.settlesOn));
    EXPECT_EQ(p.recorder.heard, c.heard);
}

TEST(PageView, ThePageOfAPositionRoundsToTheNearestWithTiesGoingLower) {
    Pages p;
    struct Case {
        float pages;  // the view's position in pages to the left
        int page;
    };
    // A view 326.4 pixels to the left is 0.51 pages along and belongs to page 1, while exactly
    // half stays on page 0. Beyond the ends the result is held to 0 and 3, as with -0.6 and 3.7.
    const Case cases[] = {{0, 0},     {0.49f, 0}, {0.5f, 0}, {0.51f, 1}, {1.5f, 1},
                          {1.51f, 2}, {2.2f, 2},  {3, 3},    {3.7f, 3},  {-0.6f, 0}};
    for (const Case& c : cases) {
        p.view->setPosition(-640 * c.pages, 0);
        EXPECT_EQ(p.view->pageNumberForPosition({}), c.page) << c.pages;
    }
}

TEST(PageView, EdgesFollowTheFingerByTheMarginOverTheWidth) {
    struct Case {
        int page;
        float margin;
        float drag;  // slide after the threshold
        float moved;
    };
    // At an edge the view moves by drag times margin over 640: 120 with margin 320 gives 60, and
    // -120 with 160 gives -30. Margin 0 holds it still.
    const Case cases[] = {
        {0, 640, 120, 120},  {0, 320, 120, 60}, {0, 0, 120, 0}, {3, 640, -120, -120},
        {3, 160, -120, -30}, {1, 0, 120, 120},  // between two pages there is no resistance
    };
    for (const Case& c : cases) {
        Pages p(c.page);
        p.view->setMarginOffset(c.margin);
        fw::Vec2 start{320, kMidY};
        float sign = c.drag > 0 ? 1.0f : -1.0f;
        p.h.touchBegan(start);
        p.h.touchMoved(start + fw::Vec2{30 * sign, 0});
        p.h.touchMoved(start + fw::Vec2{30 * sign + c.drag, 0});
        EXPECT_FLOAT_EQ(p.view->getPositionX(), p.rest(c.page) + c.moved)
            << "page " << c.page << ", margin " << c.margin;
        p.h.touchEnded(start + fw::Vec2{30 * sign + c.drag, 0});
    }
}

TEST(PageView, TheSnapEasesOutOverAQuarterSecondThenNotifies) {
    Pages p(1);
    // A quarter second is then exactly eight frames, and 1/32 adds up without rounding in binary
    // floats.
    p.h.setFrameDelta(1.0f / 32);
    fw::Vec2 start{320, kMidY};
    p.h.touchBegan(start);
    p.h.touchMoved(start + fw::Vec2{-30, 0});
    p.h.touchMoved(start + fw::Vec2{-30 - 200, 0});
    float from = p.view->getPositionX();
    p.h.touchEnded(start + fw::Vec2{-30 - 200, 0});
    float to = p.rest(2);
    // Ease-out of rate 2: progress t moves by sqrt(t) of the way.
    for (int frame = 1; frame <= 7; ++frame) {
        p.h.step();
        // From -840 to -1280 the way is 440 long: at frame 2, t is 0.25 and its root 0.5, so the
        // view stands at -1060.
        float t = static_cast<float>(frame) / 8;
        EXPECT_NEAR(p.view->getPositionX(), from + (to - from) * std::sqrt(t), 0.01f) << frame;
        EXPECT_EQ(p.recorder.heard, (std::vector<std::string>{"sliding"})) << frame;
    }
    // The eighth frame completes the move; the page is reported only now, although it became
    // current at the release.
    p.h.step();
    EXPECT_FLOAT_EQ(p.view->getPositionX(), to);
    EXPECT_EQ(p.recorder.heard, (std::vector<std::string>{"sliding", "page 2"}));
}

TEST(PageView, ATapSnapsToTheCurrentPageAndNotifies) {
    Pages p(2);
    // A touch without travel still runs the snap of a quarter second, over no distance, and
    // reports the page at its end without a sliding call before.
    p.h.tap({320, kMidY});
    EXPECT_EQ(p.view->getNumberOfRunningActions(), 1u) << "a move to the page it shows";
    EXPECT_TRUE(p.recorder.heard.empty());
    p.h.advance(0.2f);
    EXPECT_TRUE(p.recorder.heard.empty()) << "not before the quarter second is over";
    p.settle();
    EXPECT_EQ(p.recorder.heard, (std::vector<std::string>{"page 2"}));
    EXPECT_EQ(p.view->getPositionX(), p.rest(2));
}

TEST(PageView, ALongTravelWithoutSlidingStillTurnsThePage) {
    // A touch that ends far from where it began, with no move between.
    Pages p(1);
    p.h.touchBegan({400, kMidY});
    p.h.touchEnded({250, kMidY});
    EXPECT_EQ(p.view->getCurrentScreen(), 2);
}

// Finger 0 owns the view from its start to its end. Its move to 290 starts the slide, so 250 gives
// a shift of 40, and the release returns to page 1 as 40 is below 100.
TEST(PageView, FollowsOnlyOneTouchAtATime) {
    Pages p(1);
    p.h.touchBegan({320, kMidY}, 0);
    p.h.touchBegan({320, kMidY}, 1);
    p.h.touchMoved({100, kMidY}, 1);
    EXPECT_EQ(p.view->getPositionX(), p.rest(1)) << "the second finger is declined";
    p.h.touchMoved({290, kMidY}, 0);
    p.h.touchMoved({250, kMidY}, 0);
    EXPECT_FLOAT_EQ(p.view->getPositionX(), p.rest(1) - 40);
    // Finger 1 ends 220 pixels from its start, far enough for a page turn, but starts no snap as
    // it was never followed.
    p.h.touchEnded({100, kMidY}, 1);
    EXPECT_EQ(p.view->getNumberOfRunningActions(), 0u);
    p.h.touchEnded({250, kMidY}, 0);
    p.settle();
    // After the release a new touch is followed again.
    p.h.touchBegan({320, kMidY}, 1);
    // This first move goes 40 at once and the slide begins there, at 280, so 200 gives a shift of
    // 80 and not 90.
    p.h.touchMoved({280, kMidY}, 1);
    p.h.touchMoved({200, kMidY}, 1);
    EXPECT_FLOAT_EQ(p.view->getPositionX(), p.rest(1) - 80);
    p.h.touchEnded({200, kMidY}, 1);
}

TEST(PageView, ACancelledTouchPutsTheCurrentPageBackAtOnce) {
    Pages p(1);
    p.h.touchBegan({320, kMidY});
    p.h.touchMoved({290, kMidY});
    // A slide of 190 would turn the page on a release; the cancel puts the view back without an
    // action and without a page call.
    p.h.touchMoved({100, kMidY});
    ASSERT_NE(p.view->getPositionX(), p.rest(1));
    p.h.touchCancelled({100, kMidY});
    EXPECT_EQ(p.view->getPositionX(), p.rest(1));
    EXPECT_EQ(p.view->getCurrentScreen(), 1);
    EXPECT_EQ(p.view->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(p.recorder.heard, (std::vector<std::string>{"sliding"}));
}

TEST(PageView, TouchesCanBeSwitchedOffAndOn) {
    Pages p(1);
    p.view->setTouchEnabled(false);
    p.h.touchBegan({320, kMidY});
    p.h.touchMoved({100, kMidY});
    p.h.touchEnded({100, kMidY});
    EXPECT_EQ(p.view->getPositionX(), p.rest(1));
    EXPECT_EQ(p.view->getCurrentScreen(), 1);
    p.view->setTouchEnabled(true);
    // Switching on twice must act like once: the single touch that follows has to turn one page,
    // from 1 to 2.
    p.view->setTouchEnabled(true);
    p.h.touchBegan({320, kMidY});
    p.h.touchEnded({100, kMidY});
    EXPECT_EQ(p.view->getCurrentScreen(), 2);
}

TEST(PageView, JumpsAndMovesIgnorePagesThatDoNotExist) {
    Pages p(1);
    for (int n : {-1, 4, 9}) {
        p.view->selectPage(n);
        p.view->moveToPage(n);
        p.view->removePageWithNumber(n);
    }
    EXPECT_EQ(p.view->getCurrentScreen(), 1);
    EXPECT_EQ(p.view->getPositionX(), p.rest(1));
    EXPECT_EQ(p.view->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(p.view->getTotalScreens(), 4);
    p.view->selectPage(3);
    // No frame passes before these checks, so selectPage sets page and position at once.
    EXPECT_EQ(p.view->getCurrentScreen(), 3);
    EXPECT_EQ(p.view->getPositionX(), p.rest(3));
    EXPECT_TRUE(p.recorder.heard.empty()) << "a jump notifies no one";
}

TEST(PageView, RemovingTheCurrentLastPageMovesToTheNewLastPage) {
    Pages p(3);
    fw::Layer* last = p.layers[3];
    // Holds a reference, as the view gives up its own and the layer could be gone before getParent
    // is read.
    last->retain();
    p.view->removePageWithNumber(3);
    EXPECT_EQ(last->getParent(), nullptr);
    last->release();
    EXPECT_EQ(p.view->getTotalScreens(), 3);
    // The current index drops to 2 at once; the view follows with a snap, which reports the page
    // as a jump would not.
    EXPECT_EQ(p.view->getCurrentScreen(), 2);
    p.settle();
    EXPECT_EQ(p.view->getPositionX(), p.rest(2));
    EXPECT_EQ(p.recorder.heard, (std::vector<std::string>{"page 2"}));
}

TEST(PageView, AddedPagesTakeTheirPlaceInTheRow) {
    Pages p(1);
    auto* inserted = fw::Layer::create();
    p.view->addPage(inserted, 0);
    auto* appended = fw::Layer::create();
    p.view->addPage(appended);
    auto* clamped = fw::Layer::create();
    p.view->addPage(clamped, 99);
    // Index 0 pushes the rest back, no index means the end, and 99 is cut to the end, so clamped
    // follows appended.
    const std::vector<fw::Layer*> expected{inserted,    p.layers[0], p.layers[1], p.layers[2],
                                           p.layers[3], appended,    clamped};
    ASSERT_EQ(p.view->getPages(), expected);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i]->getParent(), p.view);
        EXPECT_EQ(expected[i]->getPositionX(), 640.0f * static_cast<float>(i));
    }
    EXPECT_EQ(p.view->getCurrentScreen(), 1) << "the same index, now another page";
    p.settle();
    EXPECT_EQ(p.view->getPositionX(), p.rest(1));

    p.view->removePage(p.layers[1]);
    EXPECT_EQ(p.view->getTotalScreens(), 6);
    // It was fourth in the row, at 1920, and moves up to 1280 when the page before it goes.
    EXPECT_EQ(p.layers[2]->getPositionX(), 640.0f * 2);
}

TEST(PageView, RemovingEveryPageLeavesAViewThatCanTakePagesAgain) {
    Pages p(2);
    while (p.view->getTotalScreens() > 0) p.view->removePageWithNumber(0);
    // Each removal renumbers the rest, so taking page 0 again and again empties the view; the
    // current index ends at 0 though no page has it.
    EXPECT_EQ(p.view->getCurrentScreen(), 0);
    p.settle();
    auto* page = fw::Layer::create();
    p.view->addPage(page);
    p.settle();
    EXPECT_EQ(p.view->getCurrentScreen(), 0);
    EXPECT_EQ(p.view->getPositionX(), 0);
}

// Dots of radius 6 on a black screen, centred at (320, 100).
struct DotCase {
    int current;
    bool shown;
};

TEST(PageView, DotsSitFourRadiiApartAndMarkTheCurrentPage) {
    for (DotCase c : {DotCase{0, true}, DotCase{2, true}, DotCase{3, false}}) {
        Pages p(c.current);
        p.view->setIndicatorRadius(6);
        p.view->setPagesIndicatorPosition({320, 100});
        p.view->setShowPagesIndicator(c.shown);
        p.view->setPositionX(p.view->getPositionX() - 123);  // mid-slide: the dots stay put
        p.h.step();
        // Four radii of 6 make 24 pixels between centres, so the row of four runs from 36 left of
        // 320 to 36 right of it.
        const int xs[] = {320 - 36, 320 - 12, 320 + 12, 320 + 36};
        for (int i = 0; i < 4; ++i) {
            fw::Rgba expected = !c.shown         ? fw::Rgba{0, 0, 0}
                                : i == c.current ? fw::Rgba{255, 255, 255}
                                                 : fw::Rgba{150, 150, 150};
            EXPECT_EQ(p.h.pixel(xs[i], 100), expected) << "dot " << i << ", page " << c.current;
            EXPECT_EQ(p.h.pixel(xs[i] + 4, 100), expected) << "inside the radius";
            // 8 pixels from one centre is outside its radius of 6 and still 16 from the next dot,
            // so it must be black.
            EXPECT_EQ(p.h.pixel(xs[i] + 8, 100), (fw::Rgba{0, 0, 0})) << "outside the radius";
        }
    }
}

}  // namespace
