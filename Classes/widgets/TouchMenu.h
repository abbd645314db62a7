// The framework's menu with a handle on its own touch listener, so that swallowing can be
// switched off after creation: a touch that starts on one of its buttons then also reaches
// the listeners behind it (the level grid lets a swipe that starts on a button turn the page).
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
    // Does nothing before the listener exists.
    void setSwallowTouches(bool swallow);
};

}  // namespace my
