#include "fw/View.h"

#include <SDL.h>

#include "fw/Director.h"
#include "fw/EventDispatcher.h"
#include "fw/Log.h"
#include "fw/Renderer.h"

namespace fw {
namespace {

Size& defaultFrameSize() {
    static Size size{640, 1136};
    return size;
}

bool initVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("video: %s", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

View::View() = default;

View::~View() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

void View::setDefaultFrameSize(Size size) {
    defaultFrameSize() = size;
}

View* View::create(const std::string& name) {
    return createHeadless(name, defaultFrameSize());
}

View* View::createHeadless(const std::string& name, Size frameSize) {
    int w = static_cast<int>(frameSize.width), h = static_cast<int>(frameSize.height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!surface) {
        log("off-screen view: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("off-screen view: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto* view = new View();
    view->name_ = name;
    view->frameSize_ = {static_cast<float>(w), static_cast<float>(h)};
    view->surface_ = surface;
    view->sdlRenderer_ = renderer;
    view->renderer_ = std::make_unique<Renderer>(renderer);
    view->autorelease();
    return view;
}

View* View::createWindow(const std::string& name, Size frameSize) {
    if (!initVideo()) return nullptr;
    SDL_Window* window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, static_cast<int>(frameSize.width),
                                          static_cast<int>(frameSize.height), SDL_WINDOW_SHOWN);
    if (!window) {
        log("window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        log("window renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        logTagged(LogPriority::Debug, "view", "window drawn with the %s renderer", info.name);
    auto* view = new View();
    view->name_ = name;
    view->window_ = window;
    view->sdlRenderer_ = renderer;
    view->renderer_ = std::make_unique<Renderer>(renderer);
    view->updateFrameSize();
    view->autorelease();
    return view;
}

void View::updateFrameSize() {
    if (!sdlRenderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    frameSize_ = {static_cast<float>(w), static_cast<float>(h)};
}

void View::present() {
    if (window_) SDL_RenderPresent(sdlRenderer_);
}

SDL_Surface* View::capture() const {
    int w = static_cast<int>(frameSize_.width), h = static_cast<int>(frameSize_.height);
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!copy) return nullptr;
    if (surface_) {
        SDL_BlitSurface(surface_, nullptr, copy, nullptr);
    } else if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_XRGB8888, copy->pixels,
                                    copy->pitch) != 0) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    return copy;
}

void View::handleTouchBegan(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(id, toScene(x, y));
}
void View::handleTouchMoved(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(id, toScene(x, y));
}
void View::handleTouchEnded(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(id, toScene(x, y));
}
void View::handleTouchCancelled(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(id, toScene(x, y));
}
void View::handleKeyPressed(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKeyPressed(key);
}
void View::handleKeyReleased(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(key);
}

}  // namespace fw
