/*
 * Shows one of several child items and moves to the next when activated. Each stays a child
 * throughout; index_ decides which is visible and lends its size.
 */
#include "fw/ToggleItem.h"

namespace fw {

ToggleItem* ToggleItem::create(Callback callback, const std::vector<MenuItem*>& items) {
    auto* toggle = new ToggleItem();
    return finishCreate(toggle, toggle->initWithItems(std::move(callback), items));
}

bool ToggleItem::initWithItems(Callback callback, const std::vector<MenuItem*>& items) {
    if (items.empty()) return false;
    // Checked in full before the first change, so a null entry leaves no half-filled toggle.
    for (MenuItem* item : items)
        if (!item) return false;
    callback_ = std::move(callback);
    for (MenuItem* item : items) {
        item->setAnchorPoint({0, 0});
        item->setPosition(0, 0);
        addChild(item);
        items_.push_back(item);
    }
    setSelectedIndex(0);
    return true;
}

void ToggleItem::setSelectedIndex(size_t index) {
    if (index >= items_.size()) return;
    index_ = index;
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->setVisible(i == index_);
    setContentSize(items_[index_]->getContentSize());
}

void ToggleItem::setSelected(bool selected) {
    MenuItem::setSelected(selected);
    items_[index_]->setSelected(selected);
}

void ToggleItem::activate() {
    if (!isEnabled()) return;
    items_[index_]->setSelected(false);
    // Moves on before the base class runs, so whatever that triggers sees the new index; two items
    // go 0, 1, 0.
    setSelectedIndex((index_ + 1) % items_.size());
    MenuItem::activate();
}

}  // namespace fw
