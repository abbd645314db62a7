/*
 * Fills a rectangle with one colour, as large as the window unless a size is given. initFilled()
 * splits the Rgba into the node's colour and opacity, and draw() joins the displayed values again,
 * so later changes to them show.
 */
#include "fw/ColorLayer.h"

#include "fw/Director.h"
#include "fw/Renderer.h"

namespace fw {

Size ColorLayer::windowSize() {
    return Director::getInstance()->getWindowSize();
}

ColorLayer* ColorLayer::create(Rgba color) {
    return create(color, windowSize());
}

ColorLayer* ColorLayer::create(Rgba color, Size size) {
    auto* layer = new ColorLayer();
    return finishCreate(layer, layer->initFilled(color, size));
}

bool ColorLayer::initFilled(Rgba color, Size size) {
    if (!Layer::init()) return false;
    setContentSize(size);
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Transform& transform) {
    renderer.drawRect(transform, Rect({0, 0}, getContentSize()),
                      Rgba(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace fw
