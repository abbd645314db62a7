/*
 * Lays the pages in a row and shows one by moving the view itself: page n is in place when the
 * view's x is -n times the page step. A touch is followed from onTouchBegan, drags the view once
 * it has gone far enough, and on release leads to moveToPage, which eases the view into place and
 * then tells the delegate. currentScreen is what a drag is measured from, and moveToPage changes
 * it as the move starts, not when it ends. A change to the list of pages has to be followed by
 * updatePages, which places them.
 */
#include "widgets/PageView.h"

#include <algorithm>
#include <cmath>

#include "fw/Call.h"
#include "fw/Director.h"
#include "fw/EaseOut.h"
#include "fw/EventDispatcher.h"
#include "fw/Log.h"
#include "fw/MoveTo.h"
#include "fw/Renderer.h"
#include "fw/Sequence.h"
#include "fw/Touch.h"
#include "fw/TouchListener.h"

namespace {

constexpr float SNAP_SECONDS = 0.25f;
constexpr float SNAP_EASE_RATE = 2.0f;
constexpr fw::Rgba INDICATOR_COLOR{150, 150, 150, 255};
constexpr int INDICATOR_SEGMENTS = 16;

float visibleWidth() {
    return fw::Director::getInstance()->getVisibleSize().width;
}

}  // namespace

PageView* PageView::createWithLayers(const std::vector<fw::Layer*>& layers, int widthOffset) {
    auto* view = new PageView();
    return fw::finishCreate(view, view->initWithLayers(layers, widthOffset));
}

bool PageView::initWithLayers(const std::vector<fw::Layer*>& layers, int widthOffset) {
    if (!Layer::init()) return false;
    if (layers.empty())
        fw::logTagged(fw::LogPriority::Error, "assert", "initWithLayers: no pages to show");
    setTouchEnabled(true);

    fw::Size size = getContentSize();
    delegate = nullptr;
    minimumTouchLengthToSlide = 30;
    minimumTouchLengthToChangePage = 100;
    stealTouches = true;
    showPagesIndicator = true;
    // On a layer of 480 by 320 this is {240, 27}: 320 / 12 is 26.67, rounded up.
    pagesIndicatorPosition = {size.width / 2, std::ceil(size.height / 12)};
    currentScreen = 0;
    pagesWidthOffset = static_cast<float>(widthOffset);
    // A margin as wide as the screen means no damping: a drag past the first or last page follows
    // the finger in full (see onTouchMoved).
    marginOffset = visibleWidth();
    indicatorSelectedColor = {255, 255, 255, 255};
    indicatorRadius = 3;
    drawCommand.draw = [this](fw::Renderer& renderer) { onDraw(renderer); };

    // A null entry would leave a hole in the row; the list ends there.
    for (fw::Layer* layer : layers) {
        if (!layer) break;
        layer->retain();
        pages.push_back(layer);
    }
    updatePages();
    return true;
}

// The listener's callbacks hold this, so it is unregistered before the view goes. The director may
// be gone by then, hence the null check.
PageView::~PageView() {
    if (touchListener) {
        fw::Director* director = fw::Director::existing();
        if (director && touchListener->isRegistered())
            director->getEventDispatcher()->removeListener(touchListener);
        touchListener->release();
    }
    for (fw::Layer* page : pages) page->release();
}

// With 480 visible and an offset of 80 the step is 400, which leaves 80 of the next page in sight.
float PageView::pageStep() const {
    return visibleWidth() - pagesWidthOffset;
}

void PageView::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled) return;
    touchEnabled = enabled;
    if (enabled) {
        if (touchListener) return;
        touchListener = fw::TouchListener::create();
        touchListener->retain();
        touchListener->onTouchBegan = [this](fw::Touch* t, fw::Event* e) {
            return onTouchBegan(t, e);
        };
        touchListener->onTouchMoved = [this](fw::Touch* t, fw::Event* e) { onTouchMoved(t, e); };
        touchListener->onTouchEnded = [this](fw::Touch* t, fw::Event* e) { onTouchEnded(t, e); };
        touchListener->onTouchCancelled = [this](fw::Touch* t, fw::Event* e) {
            onTouchCancelled(t, e);
        };
        getEventDispatcher()->addListener(touchListener, this);
    } else if (touchListener) {
        getEventDispatcher()->removeListener(touchListener);
        touchListener->release();
        touchListener = nullptr;
        // The end of a touch in progress will not be heard any more; with its id kept,
        // onTouchBegan would refuse every later touch.
        trackedTouch.reset();
    }
}

// Can be repeated: a page that already has a parent is placed again but not added again. Setting a
// new width offset does not call this.
void PageView::updatePages() {
    fw::Size window = fw::Director::getInstance()->getVisibleSize();
    float step = pageStep();
    for (size_t i = 0; i < pages.size(); ++i) {
        fw::Layer* page = pages[i];
        page->setAnchorPoint({0, 0});
        page->setContentSize(window);
        page->setPosition(static_cast<float>(i) * step, 0);
        if (!page->getParent()) addChild(page);
    }
}

fw::Vec2 PageView::positionForPageWithNumber(int n) const {
    return {-static_cast<float>(n) * pageStep(), 0};
}

int PageView::pageNumberForPosition(fw::Vec2 /*position*/) const {
    float step = pageStep();
    int last = getTotalScreens() - 1;
    // A step of zero or less puts every page in one place: nothing to choose between.
    if (last <= 0 || !(step > 0)) return 0;
    // The position counted in pages. At step 400 a view at -600 gives 1.5: ceil makes it 2, and
    // the difference of 0.5 takes it down to 1. At -640, 1.6 becomes 2 and stays. A view dragged
    // past either end is clamped to the end page.
    float x = -getPositionX() / step;
    int p = static_cast<int>(std::ceil(x));
    if (static_cast<float>(p) - x >= 0.5f) --p;
    return std::clamp(p, 0, last);
}

void PageView::selectPage(int n) {
    if (n < 0 || n >= getTotalScreens()) return;
    setPosition(positionForPageWithNumber(n));
    currentScreen = n;
}

void PageView::moveToPage(int n) {
    if (n < 0 || n >= getTotalScreens()) return;
    auto* move = fw::MoveTo::create(SNAP_SECONDS, positionForPageWithNumber(n));
    runAction(fw::Sequence::create({fw::EaseOut::create(move, SNAP_EASE_RATE),
                                    fw::Call::create([this] { moveToPageEnded(); })}));
    // Set while the move has yet to run, so a drag begun during it is measured from the target
    // page.
    currentScreen = n;
}

void PageView::moveToPageEnded() {
    if (delegate) delegate->pageViewDidMoveToPage(this, currentScreen);
}

void PageView::addPage(fw::Layer* layer) {
    addPage(layer, getTotalScreens());
}

// An index out of range is clamped, so -1 inserts at the front. currentScreen keeps its number,
// not its page: a layer inserted at 0 while page 2 is current makes the former page 1 the one
// shown.
void PageView::addPage(fw::Layer* layer, int index) {
    if (!layer) return;
    int at = std::clamp(index, 0, getTotalScreens());
    layer->retain();
    pages.insert(pages.begin() + at, layer);
    updatePages();
    moveToPage(currentScreen);
}

void PageView::removePage(fw::Layer* layer) {
    auto it = std::find(pages.begin(), pages.end(), layer);
    if (it == pages.end()) return;
    pages.erase(it);
    if (layer->getParent() == this) removeChild(layer, true);
    // The view's own reference goes last, so the layer stays valid through removeChild.
    layer->release();
    updatePages();
    // With no page left, page 0 is where a new first page will be shown.
    if (currentScreen >= getTotalScreens()) currentScreen = std::max(0, getTotalScreens() - 1);
    moveToPage(currentScreen);
}

void PageView::removePageWithNumber(int n) {
    if (n < 0 || n >= getTotalScreens()) return;
    removePage(pages[static_cast<size_t>(n)]);
}

bool PageView::onTouchBegan(fw::Touch* touch, fw::Event*) {
    // One finger at a time: a second touch is declined until the first ends or is cancelled.
    if (trackedTouch) return false;
    trackedTouch = touch->getId();
    swipeStart = touch->getLocation().x;
    state = State::Idle;
    return true;
}

void PageView::onTouchMoved(fw::Touch* touch, fw::Event*) {
    if (trackedTouch != touch->getId()) return;
    float x = touch->getLocation().x;
    if (state == State::Idle && std::abs(x - swipeStart) >= minimumTouchLengthToSlide) {
        // Sliding starts from here, so the pages do not jump by the threshold.
        swipeStart = x;
        state = State::Sliding;
        if (delegate) delegate->pageViewDidStartSliding(this);
    }
    if (state != State::Sliding) return;
    float step = pageStep();
    float newX = x - static_cast<float>(currentScreen) * step - swipeStart;
    int p = pageNumberForPosition(getPosition());
    // How far the view would be from page p's place, positive to the right. Past an end, only the
    // share marginOffset / visible width of it is kept: with 240 of 480, a pull of 100 beyond the
    // first page moves the view by 50.
    float off = newX + static_cast<float>(p) * step;
    int last = getTotalScreens() - 1;
    if ((p == 0 && off > 0) || (p == last && off < 0))
        newX -= off - marginOffset * off / visibleWidth();
    setPosition(newX, 0);
}

void PageView::onTouchEnded(fw::Touch* touch, fw::Event*) {
    if (trackedTouch != touch->getId()) return;
    trackedTouch.reset();
    // swipeStart moved when sliding began, so the length needed to change page comes on top of the
    // slide threshold: a touch at 300 that starts sliding at 268 and ends at 160 counts as -108.
    float dx = touch->getLocation().x - swipeStart;
    int p = currentScreen;
    if (std::abs(dx) >= minimumTouchLengthToChangePage) {
        p = pageNumberForPosition(getPosition());
        // A drag that is long enough but short of half a step still turns one page: at step 400,
        // -120 leaves page 0 the nearest, and the sign picks page 1.
        if (p == currentScreen) {
            if (dx < 0 && p < getTotalScreens() - 1)
                ++p;
            else if (dx > 0 && p > 0)
                --p;
        }
    }
    // Reached after a tap or a short drag too: the view eases back to the current page and the
    // delegate is told.
    moveToPage(p);
}

void PageView::onTouchCancelled(fw::Touch* touch, fw::Event*) {
    if (trackedTouch != touch->getId()) return;
    trackedTouch.reset();
    selectPage(currentScreen);
}

void PageView::draw(fw::Renderer& renderer, const fw::Transform&) {
    renderer.addCommand(drawCommand);
}

void PageView::onDraw(fw::Renderer& renderer) {
    if (!showPagesIndicator) return;
    bool wasBlending = renderer.isBlending();
    renderer.setBlending(true);
    int n = getTotalScreens();
    float radius = static_cast<float>(indicatorRadius);
    // Centres are four radii apart around the middle: three dots of radius 3 sit at -12, 0 and
    // +12.
    for (int i = 0; i < n; ++i) {
        // In scene coordinates, so the dots stay put while the pages slide.
        fw::Vec2 centre{pagesIndicatorPosition.x +
                            4 * radius * (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f),
                        pagesIndicatorPosition.y};
        renderer.drawSolidCircle(centre, radius, INDICATOR_SEGMENTS,
                                 i == currentScreen ? indicatorSelectedColor : INDICATOR_COLOR);
    }
    if (!wasBlending) renderer.setBlending(false);
}
