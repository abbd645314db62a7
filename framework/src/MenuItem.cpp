/*
 * Shows one of two child images according to the selected flag and runs a callback when activated.
 * A change to either image or to the flag ends in showImages(), which decides the visibility of
 * both, so the setters can be called in any order. The callback runs synchronously inside
 * activate().
 */
#include "fw/MenuItem.h"

namespace fw {
namespace {

// Puts the image's lower-left corner on the item's origin, so that the picture lines up with the
// box tested in containsWorldPoint().
void placeImage(Node* image) {
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
}

}  // namespace

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

MenuItem* MenuItem::create(Node* normalImage, Node* selectedImage, Callback callback) {
    auto* item = new MenuItem();
    return finishCreate(item,
                        item->initWithImages(normalImage, selectedImage, std::move(callback)));
}

MenuItem* MenuItem::create(Node* normalImage, Callback callback) {
    return create(normalImage, nullptr, std::move(callback));
}

bool MenuItem::initWithImages(Node* normalImage, Node* selectedImage, Callback callback) {
    callback_ = std::move(callback);
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    return true;
}

void MenuItem::setNormalImage(Node* image) {
    if (image == normalImage_) return;
    if (normalImage_) removeChild(normalImage_, true);
    normalImage_ = image;
    if (image) {
        placeImage(image);
        addChild(image);
        // The normal image alone sets the size and with it the touch area; a larger selected image
        // does not widen it, and a null normal image leaves the former size.
        setContentSize(image->getContentSize());
    }
    showImages();
}

void MenuItem::setSelectedImage(Node* image) {
    if (image == selectedImage_) return;
    if (selectedImage_) removeChild(selectedImage_, true);
    selectedImage_ = image;
    if (image) {
        placeImage(image);
        addChild(image);
    }
    showImages();
}

void MenuItem::showImages() {
    // Without a selected image the normal one stays visible even while the item is pressed.
    bool showSelected = selected_ && selectedImage_;
    if (normalImage_) normalImage_->setVisible(!showSelected);
    if (selectedImage_) selectedImage_->setVisible(showSelected);
}

void MenuItem::setSelected(bool selected) {
    selected_ = selected;
    showImages();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the menu and with it this item: keep both the item and the
    // callback alive until it returns.
    RefPtr<MenuItem> self(this);
    Callback callback = callback_;
    callback(this);
}

bool MenuItem::containsWorldPoint(Vec2 point) const {
    // Testing in local space takes the position and scale of the item and its ancestors into
    // account.
    Vec2 local = toLocal(point);
    return Rect({0, 0}, getContentSize()).containsPoint(local);
}

}  // namespace fw
