#pragma once

#include <string>

#include "fw/Geometry.h"
#include "fw/Ref.h"

struct SDL_Surface;
struct SDL_Texture;

namespace fw {

// An image on the renderer, drawn with linear filtering and alpha blending.
class Texture : public Ref {
  public:
    // Copies the surface into a new texture of the director's renderer; null on failure.
    static Texture* createFromSurface(SDL_Surface* surface);
    // Takes ownership of an SDL texture.
    static Texture* createFromSdlTexture(SDL_Texture* texture);

    SDL_Texture* getSdlTexture() const { return texture_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }

  private:
    Texture() = default;
    ~Texture() override;

    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace fw
