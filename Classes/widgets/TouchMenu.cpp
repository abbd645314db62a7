/*
 * Turns each way of naming the items into one vector for createWithArray, which makes the menu and
 * has the base menu set it up through initWithArray.
 */
#include "widgets/TouchMenu.h"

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
    // The null is tested before the next argument is read; without it the loop would read past the
    // arguments passed.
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
    return fw::Menu::initWithItems(items);
}

}  // namespace my
