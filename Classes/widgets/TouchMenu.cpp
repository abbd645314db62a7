#include "widgets/TouchMenu.h"

#include "fw/EventDispatcher.h"
#include "fw/MenuItem.h"
#include "fw/TouchListener.h"

namespace my {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(fw::MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    Menu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

Menu* Menu::createWithItem(fw::MenuItem* item) {
    return createWithArray({item});
}

Menu* Menu::createWithItems(fw::MenuItem* item, va_list args) {
    std::vector<fw::MenuItem*> items;
    for (fw::MenuItem* next = item; next; next = va_arg(args, fw::MenuItem*)) items.push_back(next);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const std::vector<fw::MenuItem*>& items) {
    auto* menu = new Menu();
    return fw::finishCreate(menu, menu->initWithArray(items));
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<fw::MenuItem*>& items) {
    if (!fw::Layer::init()) return false;
    // Enabled, covering the window from its centre, items in order, cascading colour and
    // opacity: the framework menu's own set-up.
    setUpItems(items);
    touchListener_ = fw::TouchListener::create();
    touchListener_->retain();  // released by the base menu
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](fw::Touch* t, fw::Event* e) {
        return onTouchBegan(t, e);
    };
    touchListener_->onTouchMoved = [this](fw::Touch* t, fw::Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](fw::Touch* t, fw::Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](fw::Touch* t, fw::Event* e) {
        onTouchCancelled(t, e);
    };
    getEventDispatcher()->addListener(touchListener_, this);
    return true;
}

void Menu::setSwallowTouches(bool swallow) {
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

}  // namespace my
