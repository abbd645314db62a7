/*
 * Turns touches into presses of the menu's child items. A touch listener registered during
 * initialisation forwards each phase to the menu, which alternates between Waiting and
 * TrackingTouch: a press picks the topmost item under it, moves switch that item's pressed look,
 * and a release over the same item activates it. The touch id stored at the press filters the
 * later phases, so a second finger is ignored until the first one ends or is cancelled.
 */
#include "fw/Menu.h"

#include "fw/Director.h"
#include "fw/EventDispatcher.h"
#include "fw/MenuItem.h"
#include "fw/Touch.h"
#include "fw/TouchListener.h"

namespace fw {
namespace {

// A node's own flag says nothing about its ancestors, so the whole parent chain is walked; one
// hidden ancestor is enough for false.
bool shownOnScreen(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

Menu::Menu() = default;

Menu::~Menu() {
    if (touchListener_) touchListener_->release();
}

Menu* Menu::create() {
    return create(std::vector<MenuItem*>());
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return create(std::vector<MenuItem*>(items));
}

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return finishCreate(menu, menu->initWithItems(items));
}

void Menu::setUpItems(const std::vector<MenuItem*>& items) {
    enabled_ = true;
    Size window = Director::getInstance()->getWindowSize();
    setIgnoreAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(window);
    // With the anchor ignored, this puts the menu's origin at the window centre: under an
    // untransformed parent in an 800 by 600 window, an item at (0, 0) appears at (400, 300).
    setPosition(window.width / 2, window.height / 2);
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    selectedItem_ = nullptr;
    state_ = State::Waiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setUpItems(items);
    touchListener_ = TouchListener::create();
    // The menu's own reference, given back in the destructor; setSwallowTouches() uses the
    // listener until then.
    touchListener_->retain();
    touchListener_->setSwallowTouches(true);
    // The lambdas hold a plain pointer to the menu, so they rely on the Node destructor removing
    // the listeners registered for it.
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addListener(touchListener_, this);
    return true;
}

void Menu::addItem(MenuItem* item) {
    if (item) addChild(item, static_cast<int>(getChildrenCount()));
}

void Menu::setSwallowTouches(bool swallow) {
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

MenuItem* Menu::getItemForTouch(const Touch* touch) const {
    const std::vector<Node*>& children = getChildren();
    // getChildren() is sorted in drawing order, so walking backwards finds the item drawn on top
    // first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->containsWorldPoint(touch->getLocation()))
            return item;
    }
    return nullptr;
}

// Only addresses are compared, so selectedItem_ is not dereferenced before it is known to be a
// child still.
MenuItem* Menu::trackedItem() const {
    // The item may have been removed (and destroyed) while the touch was down.
    for (Node* child : getChildren())
        if (child == selectedItem_) return selectedItem_;
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (state_ != State::Waiting || !enabled_ || !isRunning() || !shownOnScreen(this)) return false;
    selectedItem_ = getItemForTouch(touch);
    if (!selectedItem_) return false;
    selectedItem_->setSelected(true);
    state_ = State::TrackingTouch;
    trackedTouch_ = touch->getId();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (state_ != State::TrackingTouch || touch->getId() != trackedTouch_) return;
    selectedItem_ = trackedItem();
    if (!selectedItem_) return;
    // The pressed look follows whether the finger is still on the item it began on.
    bool over = getItemForTouch(touch) == selectedItem_;
    if (over != selectedItem_->isSelected()) selectedItem_->setSelected(over);
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (state_ != State::TrackingTouch || touch->getId() != trackedTouch_) return;
    // The tracking state is reset before the callback can run, so whatever activate() does meets a
    // menu that is ready for the next touch.
    state_ = State::Waiting;
    trackedTouch_ = -1;
    MenuItem* item = trackedItem();
    selectedItem_ = nullptr;
    if (!item) return;
    item->setSelected(false);
    if (enabled_ && getItemForTouch(touch) == item) {
        // The callback may remove the menu from its parent; this reference keeps the menu alive
        // until activate() returns.
        RefPtr<Menu> self(this);
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (state_ != State::TrackingTouch || touch->getId() != trackedTouch_) return;
    if (MenuItem* item = trackedItem()) item->setSelected(false);
    selectedItem_ = nullptr;
    state_ = State::Waiting;
    trackedTouch_ = -1;
}

}  // namespace fw
