#pragma once

#include <string>

#include "fw/Node.h"

namespace fw {

class SpriteFrame;
class Texture;

// An image cut into nine parts: the corners keep their size, the edges stretch along one
// axis and the centre along both, so boxes of any size keep their rounded corners. The
// cap insets default to the middle third of the image. Its children follow its opacity.
class NineSliceSprite : public Node {
  public:
    NineSliceSprite();
    ~NineSliceSprite() override;

    static NineSliceSprite* create(const std::string& filename);
    static NineSliceSprite* create(const std::string& filename, Rect capInsets);
    static NineSliceSprite* createWithFrameName(const std::string& frameName);

    bool init() override { return true; }
    bool initWithTexture(Texture* texture, Rect rect, Rect capInsets);

    // The size the box is drawn at; its content size.
    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    Size getOriginalSize() const { return rect_.size; }
    // The stretched centre, in the image's pixels from its top-left corner.
    void setCapInsets(Rect insets) { insets_ = insets; }
    Rect getCapInsets() const { return insets_; }

    void draw(Renderer& renderer, const Transform& transform) override;

  protected:
    Texture* texture_ = nullptr;
    Rect rect_;
    Rect insets_;
};

}  // namespace fw
