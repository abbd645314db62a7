#pragma once

#include "fw/Layer.h"

namespace fw {

// A layer filled with one colour; the colour's alpha becomes the layer's opacity.
class ColorLayer : public Layer {
  public:
    // Fills the window.
    static ColorLayer* create(Rgba color);
    static ColorLayer* create(Rgba color, Size size);
    bool init() override { return initFilled({0, 0, 0, 0}, windowSize()); }
    bool initFilled(Rgba color, Size size);

    void draw(Renderer& renderer, const Transform& transform) override;

  private:
    static Size windowSize();
};

}  // namespace fw
