#pragma once

#include <vector>

#include "fw/MenuItem.h"

namespace fw {

// A menu item that shows one of several items and moves to the next on each tap; the
// callback runs after the switch and reads getSelectedIndex().
class ToggleItem : public MenuItem {
  public:
    // Null when the list is empty or holds a null item.
    static ToggleItem* create(Callback callback, const std::vector<MenuItem*>& items);
    bool initWithItems(Callback callback, const std::vector<MenuItem*>& items);

    // Out-of-range indices are ignored.
    void setSelectedIndex(size_t index);
    size_t getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const { return items_[index_]; }
    const std::vector<MenuItem*>& getItems() const { return items_; }

    void setSelected(bool selected) override;
    void activate() override;

  private:
    std::vector<MenuItem*> items_;
    size_t index_ = 0;
};

}  // namespace fw
