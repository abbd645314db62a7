#pragma once

#include "fw/Geometry.h"
#include "fw/Ref.h"

namespace fw {

class Texture;

// A rectangle of a texture, with the size and offset of the untrimmed image it came from.
class SpriteFrame : public Ref {
  public:
    // rect is in texels; originalSize defaults to the rect's size.
    static SpriteFrame* create(Texture* texture, Rect rect, Size originalSize = {},
                               Vec2 offset = {});

    Texture* getTexture() const { return texture_; }
    Rect getRect() const { return rect_; }
    Size getOriginalSize() const { return originalSize_; }
    Vec2 getOffset() const { return offset_; }

  private:
    SpriteFrame() = default;
    ~SpriteFrame() override;

    Texture* texture_ = nullptr;
    Rect rect_;
    Size originalSize_;
    Vec2 offset_;
};

}  // namespace fw
