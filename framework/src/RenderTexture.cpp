/*
 * Lets nodes be drawn into an off-screen SDL texture, which is itself shown as a node and can be
 * saved as an image. Between begin() and end() the texture is the renderer's target; end() reads
 * the pixels back into a surface, and saveToFile() copies that surface, so saving needs a
 * completed begin() and end() pair first. The file is written after the next frame, and the
 * callback then gets its path, or an empty string if writing failed.
 */
#include "fw/RenderTexture.h"

#include <SDL.h>

#include <memory>

#include "fw/Director.h"
#include "fw/Files.h"
#include "fw/Image.h"
#include "fw/Log.h"
#include "fw/Renderer.h"
#include "fw/Texture.h"

namespace fw {

RenderTexture::RenderTexture() {
    setAnchorPoint({0.5f, 0.5f});
}

RenderTexture::~RenderTexture() {
    if (captured_) SDL_FreeSurface(captured_);
    if (texture_) texture_->release();
}

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new RenderTexture();
    if (!texture->initWithSize(width, height)) {
        // The object has not gone to the release pool yet, so it can be deleted directly.
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool RenderTexture::initWithSize(int width, int height) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || width <= 0 || height <= 0) return false;
    SDL_Texture* target = SDL_CreateTexture(renderer->getSdlRenderer(), SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        log("render texture: %s", SDL_GetError());
        return false;
    }
    texture_ = Texture::createFromSdlTexture(target);
    texture_->retain();
    width_ = width;
    height_ = height;
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    return true;
}

void RenderTexture::begin() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    // A second begin() before end() is ignored, so that each pushed target is popped just once.
    if (!renderer || begun_) return;
    begun_ = true;
    renderer->pushTarget(texture_->getSdlTexture(),
                         {static_cast<float>(width_), static_cast<float>(height_)});
    SDL_Renderer* sdl = renderer->getSdlRenderer();
    // Drawing starts from opaque black each time; earlier contents are not kept.
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
}

void RenderTexture::end() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !begun_) return;
    begun_ = false;
    // Read back while the texture is still the target.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_XRGB8888);
    // The null rectangle reads the whole target. If the surface or the reading fails, the capture
    // from an earlier pair is kept.
    if (surface &&
        SDL_RenderReadPixels(renderer->getSdlRenderer(), nullptr, SDL_PIXELFORMAT_XRGB8888,
                             surface->pixels, surface->pitch) == 0) {
        if (captured_) SDL_FreeSurface(captured_);
        captured_ = surface;
    } else if (surface) {
        log("render texture: cannot read back: %s", SDL_GetError());
        SDL_FreeSurface(surface);
    }
    // Reached even when reading back failed; otherwise later drawing would still go into this
    // texture.
    renderer->popTarget();
}

bool RenderTexture::isPlainFileName(const std::string& name) {
    // The name is appended to the writable directory and must not lead out of it: "a.png" passes,
    // "../a.png" is refused for its slash. A zero character would cut the path short once it is
    // used as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool RenderTexture::saveToFile(const std::string& filename, ImageFormat format,
                               SavedCallback callback) {
    if (!captured_) return false;
    if (!isPlainFileName(filename)) {
        logTagged(LogPriority::Error, "render texture",
                  "refusing to save to '%s': not a plain file name", filename.c_str());
        return false;
    }
    // Copy now, so that a later begin()/end() cannot change what is written.
    std::shared_ptr<SDL_Surface> picture(SDL_DuplicateSurface(captured_), SDL_FreeSurface);
    if (!picture) return false;
    // Holds the node until the delayed work has run, since the callback receives a pointer to it.
    RefPtr<RenderTexture> self(this);
    Director::getInstance()->runAfterNextFrame([self, picture, filename, format, callback] {
        std::string path = Files::getInstance()->getWritableDir() + filename;
        bool ok = format == ImageFormat::JPEG ? Image::saveJpeg(picture.get(), path)
                                              : Image::savePng(picture.get(), path);
        if (callback) callback(self.get(), ok ? path : std::string());
    });
    // True means that the save is queued; whether it worked is reported only to the callback.
    return true;
}

void RenderTexture::draw(Renderer& renderer, const Transform& transform) {
    if (!texture_) return;
    // Source and destination are the same rectangle, so the picture is drawn at its pixel size
    // even if the content size is changed later.
    Rect whole(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    renderer.drawTexture(*texture_, transform, whole, whole,
                         Rgba(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace fw
