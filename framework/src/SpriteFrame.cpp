/*
 * Describes one picture within a texture, and keeps that texture alive as long as the frame
 * exists.
 */
#include "fw/SpriteFrame.h"

#include "fw/Texture.h"

namespace fw {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, Size originalSize, Vec2 offset) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    texture->retain();
    frame->texture_ = texture;
    frame->rect_ = rect;
    // An original width of 0 means untrimmed: the region's own size is used.
    frame->originalSize_ = originalSize.width > 0 ? originalSize : rect.size;
    frame->offset_ = offset;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

}  // namespace fw
