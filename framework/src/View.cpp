/*
 * Presents a scene's frame in a window or on an off-screen surface. frameSize_ is the area the
 * scene draws and drawableSize_ the pixels available; placeFrame() fits one into the other as
 * viewport_. While the two sizes are equal, drawing goes straight to the output; otherwise
 * beginFrame() redirects it to a texture, and present() shades the bars and copies the texture
 * into the viewport. Input takes the reverse path: touches are mapped from drawable pixels to
 * scene coordinates, and those that begin on a bar are swallowed up to their end.
 */
#include "fw/View.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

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

// The largest part of the drawable, centred, whose height per width is within the limits.
Size withinLimits(Size drawable, float minAspect, float maxAspect) {
    // A limit of 0 is off. With a maximum of 2, 1000x2400 loses height and becomes 1000x2000; with
    // a minimum of 1.5, 1000x1000 loses width and becomes 667x1000.
    float w = drawable.width, h = drawable.height;
    // Half a pixel of slack: 540x960 is 16:9 however the limit rounds.
    if (maxAspect > 0 && h > w * maxAspect + 0.5f)
        h = std::max(1.0f, std::round(w * maxAspect));
    else if (minAspect > 0 && h < w * minAspect - 0.5f)
        w = std::max(1.0f, std::round(h / minAspect));
    return {w, h};
}

}  // namespace

View::View() = default;

View::~View() {
    // The order matters: SDL_DestroyRenderer also frees the renderer's textures, so the texture
    // goes first; the surface and the window must outlive the renderer that draws on them.
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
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
    // Fractions are cut off here, and the view takes its sizes from w and h, so frame and surface
    // agree.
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
    view->frameSize_ = view->drawableSize_ = {static_cast<float>(w), static_cast<float>(h)};
    view->viewport_ = {{}, view->frameSize_};
    view->surface_ = surface;
    view->sdlRenderer_ = renderer;
    view->renderer_ = std::make_unique<Renderer>(renderer);
    view->autorelease();
    return view;
}

View* View::createWindow(const std::string& name, Size frameSize) {
    if (!initVideo()) return nullptr;
    // Where the screen has more pixels than the window's size says (a phone's browser), draw
    // with all of them: the frame is the drawable size and touches are mapped into it.
#ifdef __EMSCRIPTEN__
    // A window's title would be the page's: the page keeps its own, in the device language.
    const char* title = nullptr;
#else
    const char* title = name.c_str();
#endif
    SDL_Window* window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(frameSize.width), static_cast<int>(frameSize.height),
                         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log("window: %s", SDL_GetError());
        return nullptr;
    }
    // Target textures are asked for because beginFrame() draws a letterboxed frame into one. The
    // software renderer is the fallback.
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
    view->readDrawableSize();
    view->frameSize_ = view->drawableSize_;
    view->placeFrame();
    view->autorelease();
    return view;
}

void View::readDrawableSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    // At least 1 each, even if the query fails and leaves zeros, so that a frame size taken from
    // here can be divided by.
    drawableSize_ = {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

void View::placeFrame() {
    // The smaller ratio keeps the whole frame visible: a 400x800 frame in a 1000x800 drawable gets
    // min(2.5, 1) = 1, thus 400x800 at x 300, with bars left and right.
    float scale =
        std::min(drawableSize_.width / frameSize_.width, drawableSize_.height / frameSize_.height);
    float w = std::max(1.0f, std::round(frameSize_.width * scale));
    float h = std::max(1.0f, std::round(frameSize_.height * scale));
    viewport_ = {std::floor((drawableSize_.width - w) / 2),
                 std::floor((drawableSize_.height - h) / 2), w, h};
}

bool View::isLetterboxed() const {
    // Also true for a drawable of the same shape but another size; the frame is then scaled and
    // there are no bars.
    return frameSize_ != drawableSize_;
}

void View::updateFrameSize() {
    if (!sdlRenderer_) return;
    // The frame keeps its size when the drawable changes, so scene coordinates stay valid; only
    // its scale and place move. setAspectLimits() is what picks a new frame size.
    readDrawableSize();
    placeFrame();
}

void View::setAspectLimits(float minHeightPerWidth, float maxHeightPerWidth) {
    minAspect_ = minHeightPerWidth;
    maxAspect_ = maxHeightPerWidth;
    frameSize_ = withinLimits(drawableSize_, minAspect_, maxAspect_);
    // The texture has the old frame's size; beginFrame() makes a new one when it needs it.
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    frameTexture_ = nullptr;
    placeFrame();
}

void View::beginFrame(Rgba clearColor) {
    // Stays false on each early return below, which tells present() that there is no target to pop
    // and nothing to copy.
    drawingFrame_ = false;
    barShades_.clear();
    if (!isLetterboxed()) {
        renderer_->beginFrame(clearColor);
        return;
    }
    renderer_->beginFrame({barColor_, 255});
    if (!frameTexture_) {
        frameTexture_ = SDL_CreateTexture(
            sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
            static_cast<int>(frameSize_.width), static_cast<int>(frameSize_.height));
        if (!frameTexture_) {
            // Drawn unplaced, at the drawable's corner, rather than not at all.
            log("view frame: %s", SDL_GetError());
            return;
        }
        // Copied without blending, so transparent parts of the frame do not let the bar colour or
        // the shades show through.
        SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frameTexture_, SDL_ScaleModeLinear);
    }
    renderer_->pushTarget(frameTexture_, frameSize_);
    SDL_SetRenderDrawColor(sdlRenderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(sdlRenderer_);
    drawingFrame_ = true;
}

void View::present() {
    if (drawingFrame_) {
        drawingFrame_ = false;
        // Back to the drawable first: the shades and the frame would otherwise be drawn into the
        // frame's own texture.
        renderer_->popTarget();
        if (!barShades_.empty()) {
            // Laid over the whole drawable; the frame is then drawn over its own place.
            SDL_BlendMode mode = SDL_BLENDMODE_NONE;
            SDL_GetRenderDrawBlendMode(sdlRenderer_, &mode);
            SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
            for (const Rgba& shade : barShades_) {
                SDL_SetRenderDrawColor(sdlRenderer_, shade.r, shade.g, shade.b, shade.a);
                SDL_RenderFillRect(sdlRenderer_, nullptr);
            }
            SDL_SetRenderDrawBlendMode(sdlRenderer_, mode);
            barShades_.clear();
        }
        SDL_Rect place{static_cast<int>(viewport_.minX()), static_cast<int>(viewport_.minY()),
                       static_cast<int>(viewport_.size.width),
                       static_cast<int>(viewport_.size.height)};
        SDL_RenderCopy(sdlRenderer_, frameTexture_, nullptr, &place);
    }
    if (window_) SDL_RenderPresent(sdlRenderer_);
}

void View::shadeBars(Rgba shade) {
    // Outside a letterboxed frame there are no bars to shade, and a zero alpha would change
    // nothing.
    if (drawingFrame_ && shade.a > 0) barShades_.push_back(shade);
}

Vec2 View::toScene(float x, float y) const {
    // One scale serves both axes, as placeFrame() uses one. y is flipped, since scene y grows
    // upwards: with a 400x800 frame shown at 800x1600 from x 100, the point (500, 400) becomes
    // (200, 600).
    float scale = viewport_.size.width / frameSize_.width;
    return {(x - viewport_.minX()) / scale, frameSize_.height - (y - viewport_.minY()) / scale};
}

bool View::startsOnBar(int id, float x, float y) {
    // An id may be used again, so a mark left from an earlier touch must not swallow this one.
    std::erase(droppedTouches_, id);
    if (x >= viewport_.minX() && x < viewport_.maxX() && y >= viewport_.minY() &&
        y < viewport_.maxY())
        return false;
    droppedTouches_.push_back(id);
    return true;
}

bool View::dropped(int id) const {
    return std::find(droppedTouches_.begin(), droppedTouches_.end(), id) != droppedTouches_.end();
}

// Returns a new surface of the drawable's size, bars included, which the caller must free, or null
// on failure.
SDL_Surface* View::capture() const {
    int w = static_cast<int>(drawableSize_.width), h = static_cast<int>(drawableSize_.height);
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
    if (startsOnBar(id, x, y)) return;
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(id, toScene(x, y));
}
void View::handleTouchMoved(int id, float x, float y) {
    // Judged by where the touch began: one that began in the frame is still delivered over a bar,
    // with coordinates outside the frame.
    if (dropped(id)) return;
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(id, toScene(x, y));
}
void View::handleTouchEnded(int id, float x, float y) {
    if (dropped(id)) {
        // Forgotten only at the end, so the whole gesture is swallowed.
        std::erase(droppedTouches_, id);
        return;
    }
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(id, toScene(x, y));
}
void View::handleTouchCancelled(int id, float x, float y) {
    if (dropped(id)) {
        std::erase(droppedTouches_, id);
        return;
    }
    Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(id, toScene(x, y));
}
void View::handleKeyPressed(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKeyPressed(key);
}
void View::handleKeyReleased(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(key);
}

}  // namespace fw
