/*
 * Draws a texture region stretched to the node's content size while its border keeps its
 * thickness. The factories look up a texture or a sprite frame and return null if it is missing;
 * initWithTexture() then stores the region and the insets, and draw() cuts source and destination
 * into matching grids of three by three cells. Resizing the node changes only the destination
 * grid, so no setup has to be repeated.
 */
#include "fw/NineSliceSprite.h"

#include <algorithm>

#include "fw/Director.h"
#include "fw/Renderer.h"
#include "fw/SpriteFrame.h"
#include "fw/SpriteFrameCache.h"
#include "fw/Texture.h"
#include "fw/TextureCache.h"

namespace fw {
namespace {

// The insets describe the stretchable centre, relative to the region: for a 30 by 60 image it
// starts at (10, 20) and is 10 wide and 20 high.
Rect middleThird(Size size) {
    return {size.width / 3, size.height / 3, size.width / 3, size.height / 3};
}

NineSliceSprite* make(Texture* texture, Rect rect, Rect insets) {
    if (!texture) return nullptr;
    auto* sprite = new NineSliceSprite();
    return finishCreate(sprite, sprite->initWithTexture(texture, rect, insets));
}

}  // namespace

NineSliceSprite::NineSliceSprite() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
}

NineSliceSprite::~NineSliceSprite() {
    if (texture_) texture_->release();
}

NineSliceSprite* NineSliceSprite::create(const std::string& filename) {
    Texture* texture = Director::getInstance()->getTextureCache()->load(filename);
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return make(texture, Rect({0, 0}, size), middleThird(size));
}

NineSliceSprite* NineSliceSprite::create(const std::string& filename, Rect capInsets) {
    Texture* texture = Director::getInstance()->getTextureCache()->load(filename);
    if (!texture) return nullptr;
    return make(texture, Rect({0, 0}, texture->getContentSize()), capInsets);
}

NineSliceSprite* NineSliceSprite::createWithFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getFrame(frameName);
    if (!frame) return nullptr;
    return make(frame->getTexture(), frame->getRect(), middleThird(frame->getRect().size));
}

bool NineSliceSprite::initWithTexture(Texture* texture, Rect rect, Rect capInsets) {
    if (!texture) return false;
    // Retained before the old one is released, so that passing the texture already held cannot
    // destroy it.
    texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    rect_ = rect;
    insets_ = capInsets;
    // The sprite starts at the region's own size, at which no cell is stretched.
    setContentSize(rect.size);
    return true;
}

void NineSliceSprite::draw(Renderer& renderer, const Transform& transform) {
    if (!texture_) return;
    Size size = getContentSize();
    // Source columns and rows in texels (rows from the top of the image).
    float sx[4] = {rect_.minX(), rect_.minX() + insets_.minX(), rect_.minX() + insets_.maxX(),
                   rect_.maxX()};
    float sy[4] = {rect_.minY(), rect_.minY() + insets_.minY(), rect_.minY() + insets_.maxY(),
                   rect_.maxY()};
    // Corners keep their size unless the box is smaller than both of them together.
    float left = insets_.minX(), right = rect_.size.width - insets_.maxX();
    float top = insets_.minY(), bottom = rect_.size.height - insets_.maxY();
    // Borders of 10 and 10 in a box 15 wide give 0.75, so each is drawn 7.5 wide and the middle
    // column vanishes. With no borders the divisor would be zero, hence the fallback to 1.
    float fx = std::min(1.0f, left + right > 0 ? size.width / (left + right) : 1.0f);
    float fy = std::min(1.0f, top + bottom > 0 ? size.height / (top + bottom) : 1.0f);
    float dx[4] = {0, left * fx, size.width - right * fx, size.width};
    // Destination rows go upwards: the image's top row is drawn at the box's top.
    float dy[4] = {size.height, size.height - top * fy, bottom * fy, 0};
    Rgba tint(getDisplayedColor(), getDisplayedOpacity());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Rect source(sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]);
            // dy falls as the row number grows, so the lower edge is dy[row + 1] and the height is
            // the upper value minus the lower.
            Rect destination(dx[column], dy[row + 1], dx[column + 1] - dx[column],
                             dy[row] - dy[row + 1]);
            // Zero insets or a box too small for its borders leave cells without an area; these
            // are skipped.
            if (source.size.width <= 0 || source.size.height <= 0 || destination.size.width <= 0 ||
                destination.size.height <= 0)
                continue;
            renderer.drawTexture(*texture_, transform, source, destination, tint);
        }
    }
}

}  // namespace fw
