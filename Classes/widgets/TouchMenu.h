// The framework's menu with the creators the level grid uses, set up by the base menu. The
// grid switches swallowing off after creation (the base's setSwallowTouches): a touch that
// starts on one of its buttons then also reaches the listeners behind it, so a swipe that
// starts on a button turns the page.
#pragma once

#include <cstdarg>
#include <vector>

#include "fw/Menu.h"

namespace fw {
class MenuItem;
}

namespace my {

class Menu : public fw::Menu {
  public:
    static Menu* create();
    // The items given, the list ending with a null item.
    static Menu* create(fw::MenuItem* item, ...);
    static Menu* createWithItem(fw::MenuItem* item);
    // A first item and the rest from a list ending with a null item; a null first item gives
    // an empty menu.
    static Menu* createWithItems(fw::MenuItem* item, va_list args);
    // Null when initialisation fails.
    static Menu* createWithArray(const std::vector<fw::MenuItem*>& items);

    bool init() override;
    // Item i gets local z-order i. Swallowing is on until switched off.
    bool initWithArray(const std::vector<fw::MenuItem*>& items);
};

}  // namespace my
