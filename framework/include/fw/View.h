#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fw/Color.h"
#include "fw/Geometry.h"
#include "fw/KeyCode.h"
#include "fw/Ref.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace fw {

class Renderer;

// The surface the director draws on, with a name: a real window, or an off-screen software
// surface for tests and benchmarks. The frame size is what the scenes are laid out for, in
// pixels; there is no design resolution, so the visible size is the frame size. It is the
// drawable size unless that is squarer or longer than the aspect limits allow, or the
// drawable has been resized since: then the frame is drawn at the largest size that fits,
// centred, with bars of the bar colour beside it, and input maps through the same placing.
class View : public Ref {
  public:
    // Off-screen, drawn by SDL's software renderer into an XRGB8888 surface (RGBA32 would
    // copy source alpha into the target, and is slower).
    static View* createHeadless(const std::string& name, Size frameSize);
    // A window of the given size in screen pixels; null (logged) when no display is there.
    static View* createWindow(const std::string& name, Size frameSize);
    // What an app calls when the host has set no view: headless at the default frame size.
    static View* create(const std::string& name);
    static void setDefaultFrameSize(Size size);

    const std::string& getName() const { return name_; }
    Size getFrameSize() const { return frameSize_; }
    // The window's drawing surface in pixels, bars included.
    Size getDrawableSize() const { return drawableSize_; }
    // Where the frame is shown within the drawable, in its pixels with y downwards.
    Rect getViewport() const { return viewport_; }
    // The frame is not the drawable pixel for pixel: it is drawn into the viewport.
    bool isLetterboxed() const;
    Size getVisibleSize() const { return frameSize_; }
    bool isHeadless() const { return window_ == nullptr; }

    SDL_Window* getWindow() const { return window_; }
    SDL_Renderer* getSdlRenderer() const { return sdlRenderer_; }
    Renderer* getRenderer() const { return renderer_.get(); }
    // The off-screen surface; null for a window.
    SDL_Surface* getSurface() const { return surface_; }

    // The heights per width the scenes' layout covers (0: no limit). It sets the frame size
    // anew from the drawable, so it is called before any scene is built.
    void setAspectLimits(float minHeightPerWidth, float maxHeightPerWidth);
    void setBarColor(Rgb color) { barColor_ = color; }
    // A colour laid over the bars in the frame being drawn, as a node that dims the whole
    // frame asks; the bars are plain again in the next frame unless it asks again. Outside a
    // letterboxed frame's drawing (no bars, or a render texture drawn between frames) it does
    // nothing.
    void shadeBars(Rgba shade);

    // Clears the drawable and, when letterboxed, sends the drawing to a frame-sized texture.
    void beginFrame(Rgba clearColor);
    // Puts the frame in its place (when letterboxed) and shows it (a no-op off-screen).
    void present();
    // A copy of the drawable's pixels last drawn, as XRGB8888; the caller frees it.
    SDL_Surface* capture() const;

    // Input from the platform, in drawable pixels with y downwards; passed on to the
    // director's dispatcher in scene coordinates. A touch that begins on a bar is dropped,
    // with its moves and its end.
    void handleTouchBegan(int id, float x, float y);
    void handleTouchMoved(int id, float x, float y);
    void handleTouchEnded(int id, float x, float y);
    void handleTouchCancelled(int id, float x, float y);
    void handleKeyPressed(KeyCode key);
    void handleKeyReleased(KeyCode key);
    // The window's drawable size changed: the frame keeps its size, the scenes being laid out
    // for it, and is shown scaled to fit.
    void updateFrameSize();

    // Converts a drawable pixel (y down) into scene coordinates (y up).
    Vec2 toScene(float x, float y) const;

  private:
    View();
    ~View() override;
    void readDrawableSize();
    void placeFrame();
    bool startsOnBar(int id, float x, float y);
    bool dropped(int id) const;

    std::string name_;
    Size frameSize_;
    Size drawableSize_;
    Rect viewport_;
    float minAspect_ = 0, maxAspect_ = 0;
    Rgb barColor_{0, 0, 0};
    SDL_Texture* frameTexture_ = nullptr;
    bool drawingFrame_ = false;
    std::vector<Rgba> barShades_;  // asked for in the frame being drawn, in drawing order
    std::vector<int> droppedTouches_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace fw
