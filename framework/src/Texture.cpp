/*
 * Wraps SDL textures in autoreleased objects that own them. Surfaces are uploaded through the
 * director's renderer and then wrapped the same way.
 */
#include "fw/Texture.h"

#include <SDL.h>

#include "fw/Director.h"
#include "fw/Renderer.h"

namespace fw {

Texture* Texture::createFromSurface(SDL_Surface* surface) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    // The surface stays the caller's to free, on success and on failure.
    if (!surface || !renderer) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer->getSdlRenderer(), surface);
    if (!texture) return nullptr;
    return createFromSdlTexture(texture);
}

// Takes ownership: the SDL texture is destroyed with the wrapper, so callers must not destroy it.
Texture* Texture::createFromSdlTexture(SDL_Texture* sdlTexture) {
    if (!sdlTexture) return nullptr;
    auto* texture = new Texture();
    texture->texture_ = sdlTexture;
    SDL_QueryTexture(sdlTexture, nullptr, nullptr, &texture->width_, &texture->height_);
    // Without linear filtering scaled discs lose their smooth edges.
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    texture->autorelease();
    return texture;
}

Texture::~Texture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

}  // namespace fw
