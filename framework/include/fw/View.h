#pragma once

#include <memory>
#include <string>

#include "fw/Geometry.h"
#include "fw/KeyCode.h"
#include "fw/Ref.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace fw {

class Renderer;

// The surface the director draws on, with a name: a real window, or an off-screen software
// surface for tests and benchmarks. The frame size is the drawable size in pixels; there is
// no design resolution, so the visible size is the frame size.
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
    Size getVisibleSize() const { return frameSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    bool isHeadless() const { return window_ == nullptr; }

    SDL_Window* getWindow() const { return window_; }
    SDL_Renderer* getSdlRenderer() const { return sdlRenderer_; }
    Renderer* getRenderer() const { return renderer_.get(); }
    // The off-screen surface; null for a window.
    SDL_Surface* getSurface() const { return surface_; }

    // Shows the frame just drawn (a no-op off-screen).
    void present();
    // A copy of the pixels last drawn, as XRGB8888; the caller frees it.
    SDL_Surface* capture() const;

    // Input from the platform, in window pixels with y downwards; passed on to the
    // director's dispatcher in scene coordinates.
    void handleTouchBegan(int id, float x, float y);
    void handleTouchMoved(int id, float x, float y);
    void handleTouchEnded(int id, float x, float y);
    void handleTouchCancelled(int id, float x, float y);
    void handleKeyPressed(KeyCode key);
    void handleKeyReleased(KeyCode key);
    // The window's drawable size changed.
    void updateFrameSize();

    // Converts a window pixel (y down) into scene coordinates (y up).
    Vec2 toScene(float x, float y) const { return {x, frameSize_.height - y}; }

  private:
    View();
    ~View() override;

    std::string name_;
    Size frameSize_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace fw
