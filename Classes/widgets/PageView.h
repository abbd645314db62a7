// A row of page layers the player drags between horizontally; on release it snaps, eased, to
// the nearest page or to the neighbour in the direction of the drag. Dots show the pages and
// the current one. The view claims touches without swallowing them, so buttons on the pages
// keep working.
#pragma once

#include <optional>
#include <vector>

#include "fw/Color.h"
#include "fw/DrawCommand.h"
#include "fw/Geometry.h"
#include "fw/Layer.h"

namespace fw {
class Event;
class Renderer;
class Touch;
class TouchListener;
}  // namespace fw

class PageView;

// Hears a view's slides. Not owned by the view, and never deleted through this interface.
class PageViewDelegate {
  public:
    virtual void pageViewDidStartSliding(PageView* view) = 0;
    virtual void pageViewDidMoveToPage(PageView* view, int page) = 0;

  protected:
    ~PageViewDelegate() = default;
};

class PageView : public fw::Layer {
  public:
    // Null when initialisation fails. The view holds one reference to each page.
    static PageView* createWithLayers(const std::vector<fw::Layer*>& layers, int widthOffset);
    bool initWithLayers(const std::vector<fw::Layer*>& layers, int widthOffset);
    ~PageView() override;

    void draw(fw::Renderer& renderer, const fw::Transform& transform) override;
    virtual bool onTouchBegan(fw::Touch* touch, fw::Event* event);
    virtual void onTouchMoved(fw::Touch* touch, fw::Event* event);
    virtual void onTouchEnded(fw::Touch* touch, fw::Event* event);
    virtual void onTouchCancelled(fw::Touch* touch, fw::Event* event);

    virtual PageViewDelegate* getDelegate() const { return delegate; }
    virtual void setDelegate(PageViewDelegate* value) { delegate = value; }
    virtual float getMinimumTouchLengthToSlide() const { return minimumTouchLengthToSlide; }
    virtual void setMinimumTouchLengthToSlide(float value) { minimumTouchLengthToSlide = value; }
    virtual float getMinimumTouchLengthToChangePage() const {
        return minimumTouchLengthToChangePage;
    }
    virtual void setMinimumTouchLengthToChangePage(float value) {
        minimumTouchLengthToChangePage = value;
    }
    // Kept for callers that set it; touch handling never swallows.
    virtual bool getStealTouches() const { return stealTouches; }
    virtual void setStealTouches(bool value) { stealTouches = value; }
    virtual bool getShowPagesIndicator() const { return showPagesIndicator; }
    virtual void setShowPagesIndicator(bool value) { showPagesIndicator = value; }
    // The centre of the row of dots, in scene coordinates.
    virtual fw::Vec2 getPagesIndicatorPosition() const { return pagesIndicatorPosition; }
    virtual void setPagesIndicatorPosition(fw::Vec2 value) { pagesIndicatorPosition = value; }
    virtual int getCurrentScreen() const { return currentScreen; }
    virtual float getPagesWidthOffset() const { return pagesWidthOffset; }
    virtual void setPagesWidthOffset(float value) { pagesWidthOffset = value; }
    virtual float getMarginOffset() const { return marginOffset; }
    virtual void setMarginOffset(float value) { marginOffset = value; }
    virtual const std::vector<fw::Layer*>& getPages() const { return pages; }
    virtual fw::Rgba getIndicatorSelectedColor() const { return indicatorSelectedColor; }
    virtual void setIndicatorSelectedColor(fw::Rgba value) { indicatorSelectedColor = value; }
    virtual int getIndicatorRadius() const { return indicatorRadius; }
    virtual void setIndicatorRadius(int value) { indicatorRadius = value; }

    // Creates and registers, or removes, the view's touch listener.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled; }

    int getTotalScreens() const { return static_cast<int>(pages.size()); }
    void updatePages();
    // The view position that shows page n.
    fw::Vec2 positionForPageWithNumber(int n) const;
    // The page nearest to the view's current position, a tie going to the lower page; the
    // argument is not used.
    int pageNumberForPosition(fw::Vec2 position) const;
    // Without animation and without notification.
    void selectPage(int n);
    // An eased 0.25 s move; the current page changes at once, the delegate hears at the end.
    void moveToPage(int n);
    void moveToPageEnded();

    void addPage(fw::Layer* layer);
    void addPage(fw::Layer* layer, int index);
    void removePage(fw::Layer* layer);
    void removePageWithNumber(int n);

    void onDraw(fw::Renderer& renderer);

  private:
    enum class State { Idle, Sliding };

    float pageStep() const;

    PageViewDelegate* delegate = nullptr;
    float minimumTouchLengthToSlide = 30;
    float minimumTouchLengthToChangePage = 100;
    bool stealTouches = true;
    bool showPagesIndicator = true;
    fw::Vec2 pagesIndicatorPosition;
    int currentScreen = 0;
    float pagesWidthOffset = 0;
    float marginOffset = 0;
    std::vector<fw::Layer*> pages;  // each retained
    fw::Rgba indicatorSelectedColor{255, 255, 255, 255};
    int indicatorRadius = 3;

    float swipeStart = 0;
    State state = State::Idle;
    std::optional<int> trackedTouch;  // id of the one touch followed
    bool touchEnabled = false;
    fw::TouchListener* touchListener = nullptr;  // retained while registered
    fw::DrawCommand drawCommand;
};
