// The house shade that dims everything behind a dialog: a layer of layout::SHADE the size of
// the window, whose owner places it. In a window of another shape than the screens are laid
// out for, it dims the host's bars beside the screen too, so the whole window darkens alike.
// It fades with its parent's cascading opacity, bars included.
#pragma once

#include "fw/ColorLayer.h"

class WindowShade : public fw::ColorLayer {
  public:
    static WindowShade* create();
    bool init() override;

    void draw(fw::Renderer& renderer, const fw::Transform& transform) override;
};
