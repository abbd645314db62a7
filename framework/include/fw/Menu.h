#pragma once

#include <initializer_list>
#include <vector>

#include "fw/Layer.h"

namespace fw {

class Event;
class MenuItem;
class Touch;
class TouchListener;

// Holds menu items and turns a tap into an item's callback: an item fires when a touch that
// began on it ends on it. The menu covers the window and is placed by its lower-left corner
// at the window centre, so item positions are offsets from the centre. It cascades colour
// and opacity to its items and swallows the touches it claims.
//
// A subclass that wants its own touch listener initialises the base layer itself and binds
// the four touch handlers below; the protected state is there for it.
class Menu : public Layer {
  public:
    Menu();
    ~Menu() override;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* create(const std::vector<MenuItem*>& items);
    bool init() override { return initWithItems({}); }
    // Item i gets local z-order i, so later items draw over earlier ones.
    bool initWithItems(const std::vector<MenuItem*>& items);

    void addItem(MenuItem* item);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setSwallowTouches(bool swallow);
    TouchListener* getTouchListener() const { return touchListener_; }

    // The touch handlers its listener calls.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // The front-most enabled, visible item under the touch.
    MenuItem* getItemForTouch(const Touch* touch) const;

  protected:
    enum class State { Waiting, TrackingTouch };

    // The part of initialisation shared with subclasses: placement, items, cascading.
    void setUpItems(const std::vector<MenuItem*>& items);
    MenuItem* trackedItem() const;

    bool enabled_ = true;
    MenuItem* selectedItem_ = nullptr;
    State state_ = State::Waiting;
    int trackedTouch_ = -1;
    TouchListener* touchListener_ = nullptr;
};

}  // namespace fw
