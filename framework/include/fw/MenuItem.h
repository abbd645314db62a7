#pragma once

#include <functional>

#include "fw/Node.h"

namespace fw {

// A button of a menu: a normal image, shown while not pressed, and an optional selected
// image shown while a touch that began on it is over it. Its size is the normal image's;
// the images fill it from its lower-left corner.
class MenuItem : public Node {
  public:
    using Callback = std::function<void(MenuItem*)>;

    MenuItem();
    static MenuItem* create(Node* normalImage, Node* selectedImage, Callback callback);
    static MenuItem* create(Node* normalImage, Callback callback);
    bool initWithImages(Node* normalImage, Node* selectedImage, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // The pressed look, switched by the menu while a touch is on the item.
    virtual void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // What a completed tap does: calls the callback (nothing when disabled).
    virtual void activate();
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Whether a point in scene coordinates lies on the item.
    bool containsWorldPoint(Vec2 point) const;

  protected:
    void showImages();

    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace fw
