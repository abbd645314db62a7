#pragma once

#include <string>

#include "fw/Node.h"

namespace fw {

class SpriteFrame;
class Texture;

// An image: a whole texture file or a frame of a sprite sheet. Its content size is the
// image's size; the anchor point is its centre. Tinted by its displayed colour and opacity.
class Sprite : public Node {
  public:
    Sprite();
    ~Sprite() override;

    // Null when the file or frame cannot be found.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithFrameName(const std::string& frameName);
    static Sprite* createWithFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);

    bool init() override { return true; }
    bool initWithTexture(Texture* texture, Rect rect, Size originalSize, Vec2 offset);
    bool initWithFrame(SpriteFrame* frame);

    // Switches the image; false, leaving the sprite as it was, when the frame is unknown.
    bool setFrame(const std::string& frameName);
    bool setFrame(SpriteFrame* frame);
    Texture* getTexture() const { return texture_; }
    Rect getTextureRect() const { return rect_; }

    void draw(Renderer& renderer, const Transform& transform) override;

  protected:
    Texture* texture_ = nullptr;
    Rect rect_;
    Vec2 offset_;
};

}  // namespace fw
