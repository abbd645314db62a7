#include "scenes/WindowShade.h"

#include "fw/Director.h"
#include "fw/View.h"
#include "scenes/Layout.h"

WindowShade* WindowShade::create() {
    auto* shade = new WindowShade();
    return fw::finishCreate(shade, shade->init());
}

bool WindowShade::init() {
    return initFilled(layout::SHADE, layout::window());
}

void WindowShade::draw(fw::Renderer& renderer, const fw::Transform& transform) {
    ColorLayer::draw(renderer, transform);
    // The bars lie outside the frame the scenes draw in: the view lays the same shade, as
    // faded as this one, over them.
    if (fw::View* view = fw::Director::getInstance()->getView())
        view->shadeBars(fw::Rgba(getDisplayedColor(), getDisplayedOpacity()));
}
