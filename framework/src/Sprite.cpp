/*
 * Draws a region of a texture, either the whole of it or a frame cut from a larger one. The create
 * functions end in initWithTexture(), which holds one reference to the texture. The content size
 * is the frame's original size, which can be larger than the region drawn.
 */
#include "fw/Sprite.h"

#include "fw/Director.h"
#include "fw/Renderer.h"
#include "fw/SpriteFrame.h"
#include "fw/SpriteFrameCache.h"
#include "fw/Texture.h"
#include "fw/TextureCache.h"

namespace fw {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

Sprite* Sprite::create(const std::string& filename) {
    return createWithTexture(Director::getInstance()->getTextureCache()->load(filename));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    auto* sprite = new Sprite();
    return finishCreate(sprite, sprite->initWithTexture(texture, Rect({0, 0}, size), size, Vec2()));
}

Sprite* Sprite::createWithFrameName(const std::string& frameName) {
    return createWithFrame(SpriteFrameCache::getInstance()->getFrame(frameName));
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* sprite = new Sprite();
    if (!sprite->initWithFrame(frame)) {
        // Not yet autoreleased, so it has to be deleted directly.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool Sprite::initWithTexture(Texture* texture, Rect rect, Size originalSize, Vec2 offset) {
    if (!texture) return false;
    // Retained before the old one is released: when both are the same texture, the other order
    // could destroy it in between.
    texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    rect_ = rect;
    offset_ = offset;
    setContentSize(originalSize);
    return true;
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    return frame && initWithTexture(frame->getTexture(), frame->getRect(), frame->getOriginalSize(),
                                    frame->getOffset());
}

bool Sprite::setFrame(const std::string& frameName) {
    return setFrame(SpriteFrameCache::getInstance()->getFrame(frameName));
}

// A null frame returns false and leaves the old picture in place.
bool Sprite::setFrame(SpriteFrame* frame) {
    if (Director* director = Director::existing()) director->requestRedraw();
    return initWithFrame(frame);
}

void Sprite::draw(Renderer& renderer, const Transform& transform) {
    if (!texture_) return;
    // For an original size of 100x80, a region of 60x40 and an offset of (5, -3), x is 20 + 5 = 25
    // and y is 20 - 3 = 17.
    Size size = getContentSize();
    // A trimmed frame sits inside its original rectangle, shifted by its offset.
    Rect destination((size.width - rect_.size.width) / 2 + offset_.x,
                     (size.height - rect_.size.height) / 2 + offset_.y, rect_.size.width,
                     rect_.size.height);
    renderer.drawTexture(*texture_, transform, rect_, destination,
                         Rgba(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace fw
