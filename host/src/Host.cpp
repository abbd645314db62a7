/*
 * Runs the game in a desktop window from SDL's start to its shutdown. Host::run sets the language
 * and directories, opens a window sized to the screen, gives its view to the director and launches
 * the app. It then alternates between feeding events and running frames until the director has
 * ended. EventPump turns the left mouse button into touch 0 and window changes into background and
 * foreground calls. The order matters at both ends: surface attributes come before the window, and
 * the settings are checked after the director is gone but before they are destroyed.
 */
#include "host/Host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "fw/Audio.h"
#include "fw/Device.h"
#include "fw/Director.h"
#include "fw/EventDispatcher.h"
#include "fw/Files.h"
#include "fw/Log.h"
#include "fw/ReleasePool.h"
#include "fw/Settings.h"
#include "fw/View.h"

namespace host {
namespace {

// SDL reads these attributes when it creates a window for OpenGL, so this must run after the app's
// initGLContextAttrs and before createWindow; later calls would not change the existing surface.
void applySurfaceAttributes() {
    fw::SurfaceAttributes a = fw::Application::getSurfaceAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
}

// The game's screens are laid out for heights per width from 3:2 to 16:9; the rest of a
// window is bars in the screens' background colour.
constexpr float kMinAspect = 1.5f, kMaxAspect = 16.0f / 9;
constexpr fw::Rgb kBarColor{9, 173, 113};

// Returns a positive width and height even when SDL cannot tell, as the sizing and centring below
// rely on. The substitute of 600 by 1067 leads to a default window of 540 by 960.
SDL_Rect usableBounds() {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        return {0, 0, 600, 1067};
    return bounds;
}

fw::Size sizeOf(const SDL_Rect& r) {
    return {static_cast<float>(r.w), static_cast<float>(r.h)};
}

// Feeds SDL's events to the app. Returns false once the host has ended the app.
class EventPump {
  public:
    EventPump(fw::Application& app, fw::View& view) : app_(app), view_(view) {}

    // Empties the queue, so input that is already waiting reaches the app before the next frame.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }

  private:
    // Window pixels to the view's drawable pixels (they differ on high-density screens).
    void toFrame(int x, int y, float& fx, float& fy) const {
        // With a window 540 wide and a drawable 1080 wide, x = 270 becomes 540. A window side of 0
        // would divide by zero, so the coordinate is then passed on unscaled.
        int w = 0, h = 0;
        SDL_GetWindowSize(view_.getWindow(), &w, &h);
        fw::Size frame = view_.getDrawableSize();
        fx = w > 0 ? static_cast<float>(x) * frame.width / static_cast<float>(w)
                   : static_cast<float>(x);
        fy = h > 0 ? static_cast<float>(y) * frame.height / static_cast<float>(h)
                   : static_cast<float>(y);
    }

    // Minimising and the system's own background event can both lead here, and the flag lets the
    // app hear of it once. Touches are cancelled before the app is told, and mouseDown_ is cleared
    // so that a late release does not end a touch that is already cancelled.
    void toBackground() {
        if (background_) return;
        background_ = true;
        fw::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        mouseDown_ = false;
        app_.applicationDidEnterBackground();
    }

    // SDL also reports a restore when a maximised window returns to its normal size. The app was
    // not in the background then, so the flag filters that out.
    void toForeground() {
        if (!background_) return;
        background_ = false;
        app_.applicationWillEnterForeground();
    }

    void handle(const SDL_Event& e) {
        float x = 0, y = 0;
        switch (e.type) {
            case SDL_QUIT:
                // Closing the window twice asks the app to end once. The loop in run goes on until
                // the director reports the end.
                if (!ended_) {
                    ended_ = true;
                    app_.hostEnd();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A second press without a release between is ignored, so touch 0 is not begun
                // twice.
                if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
                mouseDown_ = true;
                toFrame(e.button.x, e.button.y, x, y);
                view_.handleTouchBegan(0, x, y);
                break;
            case SDL_MOUSEMOTION:
                // A touch screen has no hovering, so movement counts only while the button is
                // down.
                if (!mouseDown_) break;
                toFrame(e.motion.x, e.motion.y, x, y);
                view_.handleTouchMoved(0, x, y);
                break;
            case SDL_MOUSEBUTTONUP:
                // Drops a release whose press was never passed on or was cancelled in the
                // meantime.
                if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                toFrame(e.button.x, e.button.y, x, y);
                view_.handleTouchEnded(0, x, y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                Host::dispatchKey(view_, e.key);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) toBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) toForeground();
                // SDL sends this event for changes made by the program as well as by the user,
                // while its resized event covers only the latter.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) view_.updateFrameSize();
                // A press that leaves the window without a release must not stay down.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    mouseDown_ = false;
                    fw::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                toBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                toForeground();
                break;
            default:
                break;
        }
    }

    fw::Application& app_;
    fw::View& view_;
    // True from the start of touch 0 until its end or its cancelling.
    bool mouseDown_ = false;
    bool background_ = false;
    bool ended_ = false;
};

}  // namespace

// Takes the largest 9:16 window within 90% of the usable area. For 1920x1040 the height limits it:
// 936 is rounded down to 928, a multiple of 32, and the width is 928 * 9 / 16 = 522. The height
// never goes below 320, even if the screen is smaller.
fw::Size Host::defaultWindowSize(fw::Size usable) {
    float height = std::min(usable.height * 0.9f, usable.width * 0.9f * 16 / 9);
    // A multiple of 32 high gives an exact 9:16 in even pixels.
    int h = std::max(static_cast<int>(height) / 32 * 32, 320);
    int w = h * 9 / 16;
    return {static_cast<float>(w), static_cast<float>(h)};
}

// A size that fits is kept exactly, even if it fills the whole area; a larger one shrinks with its
// proportions kept. 1080x1920 on 1920x1040 is scaled by the smaller of 1.6 and 0.4875, which gives
// a width of 526. Both requested sides must be above 0 because they are divisors, and a very thin
// request still keeps one pixel.
fw::Size Host::fitWindowSize(fw::Size requested, fw::Size usable) {
    if (requested.width <= usable.width && requested.height <= usable.height) return requested;
    // The same margin as the default window's, for the window's frame and title.
    float scale =
        std::min(usable.width * 0.9f / requested.width, usable.height * 0.9f / requested.height);
    return {std::max(1.0f, std::floor(requested.width * scale)),
            std::max(1.0f, std::floor(requested.height * scale))};
}

// The repeats of a held key are dropped, so one hold gives one press and one release. The web host
// sends its keys through here too, so both hosts share the same mapping.
void Host::dispatchKey(fw::View& view, const SDL_KeyboardEvent& event) {
    if (event.repeat) return;
    std::optional<fw::KeyCode> key = keyFor(event.keysym.sym);
    if (!key) return;
    if (event.type == SDL_KEYDOWN)
        view.handleKeyPressed(*key);
    else
        view.handleKeyReleased(*key);
}

// Gives the phone's buttons keys that a desktop keyboard has: Escape and Backspace both act as
// Back. Any key without a mapping yields nothing, and dispatchKey then ignores it.
std::optional<fw::KeyCode> Host::keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return fw::KeyCode::Back;
        case SDLK_MENU:
            return fw::KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return fw::KeyCode::Enter;
        case SDLK_SPACE:
            return fw::KeyCode::Space;
        default:
            return std::nullopt;
    }
}

std::vector<std::string> Host::defaultAssetDirs() {
    std::string programDir;
    // SDL allocates this string and leaves freeing it to the caller, so it is copied first. If SDL
    // returns null, the name stays empty and the directories beside the program are skipped.
    if (char* base = SDL_GetBasePath()) {
        programDir = base;
        SDL_free(base);
    }
    return assetDirsBeside(programDir);
}

// An installed share directory is used alone. Without it, the list takes a Resources directory if
// there is one, then the source tree's if the build names it, and may end up empty.
std::vector<std::string> Host::assetDirsBeside(const std::string& programDir) {
    std::vector<std::string> dirs;
    std::error_code error;
    // The error-code overloads keep a missing directory from throwing. The path is normalised when
    // added, so /usr/bin/../share/reversi is stored as /usr/share/reversi.
    auto found = [&](const std::filesystem::path& dir) {
        if (!std::filesystem::is_directory(dir, error)) return false;
        dirs.push_back(std::filesystem::weakly_canonical(dir, error).string());
        return true;
    };
    if (!programDir.empty()) {
        std::filesystem::path base(programDir);
        if (found(base / ".." / "share" / "reversi")) return dirs;
        found(base / ".." / "Resources");
    }
#ifdef REVERSI_SOURCE_RESOURCES
    // Added without checking that it exists, unlike the two directories above.
    dirs.push_back(REVERSI_SOURCE_RESOURCES);
#endif
    return dirs;
}

// Returns 0 after a normal run and 1 if SDL, the window or the app did not start, or if the
// settings could not be saved. The language and directories are set first, so they are in place
// before the app launches.
int Host::run(fw::Application& app, const Options& options) {
    if (!options.language.empty()) fw::Device::setLanguageOverride(options.language);
    fw::Files* files = fw::Files::getInstance();
    files->setSearchDirs(options.assetDirs.empty() ? defaultAssetDirs() : options.assetDirs);
    if (!options.dataDir.empty()) files->setWritableDir(options.dataDir);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fw::logTagged(fw::LogPriority::Error, "host", "cannot start SDL: %s", SDL_GetError());
        return 1;
    }
    app.initGLContextAttrs();
    applySurfaceAttributes();
    SDL_Rect usable = usableBounds();
    fw::Size size = defaultWindowSize(sizeOf(usable));
    // A width of 0 means that no size was asked for, and the default stays.
    if (options.size.width > 0) {
        size = fitWindowSize(options.size, sizeOf(usable));
        if (size != options.size)
            fw::logTagged(fw::LogPriority::Info, "host",
                          "--size %dx%d does not fit the screen's usable %dx%d: the window is "
                          "%dx%d",
                          static_cast<int>(options.size.width),
                          static_cast<int>(options.size.height), usable.w, usable.h,
                          static_cast<int>(size.width), static_cast<int>(size.height));
    }
    fw::View* view = fw::View::createWindow("reversi", size);
    if (!view) {
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowTitle(view->getWindow(), "Reversi");
    // The window is centred in the usable area. If it is larger than that area, the max keeps its
    // top left corner at the area's origin instead of pushing it off the screen.
    SDL_SetWindowPosition(view->getWindow(),
                          usable.x + std::max(0, usable.w - static_cast<int>(size.width)) / 2,
                          usable.y + std::max(0, usable.h - static_cast<int>(size.height)) / 2);
    view->setAspectLimits(kMinAspect, kMaxAspect);
    view->setBarColor(kBarColor);
    fw::Director* director = fw::Director::getInstance();
    director->setView(view);
    fw::ReleasePool::instance().drain();

    int status = 0;
    if (!app.applicationDidFinishLaunching()) {
        fw::logTagged(fw::LogPriority::Error, "host", "the app did not launch");
        status = 1;
    } else {
        EventPump events(app, *view);
        Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        int frames = 0;
        while (!director->hasEnded()) {
            events.pump();
            // The lower bound keeps an interval of 0 from running frames without a pause; the
            // upper bound keeps a very long one from holding back the picture for more than a
            // second.
            double interval = std::clamp(director->getAnimationInterval(), 1.0 / 240, 1.0);
            Uint64 now = SDL_GetPerformanceCounter();
            double elapsed = static_cast<double>(now - last) / static_cast<double>(frequency);
            // Sleeps through the rest of the interval instead of spinning. At 60 frames a second
            // with 10 ms gone, (16.67 - 10) - 0.5 is cut to 6 ms; the loop then takes events again
            // and measures anew. The minimum of 1 ms keeps the wait from becoming 0.
            if (elapsed < interval) {
                SDL_Delay(static_cast<Uint32>(std::max(1.0, (interval - elapsed) * 1000 - 0.5)));
                continue;
            }
            // Set before the frame runs, so the time the frame takes counts towards the next
            // interval.
            last = now;
            // After a stall (a drag of the window, a debugger) the game moves on by a few
            // frames' worth, not by the whole pause.
            director->runFrame(static_cast<float>(std::min(elapsed, 4 * interval)));
            // The count moves only when a limit was given, and the app is asked to end once, after
            // the frame that reaches it.
            if (options.frames > 0 && ++frames == options.frames) app.hostEnd();
        }
    }
    fw::Director::destroyInstance();
    fw::Audio::destroyInstance();
    // The app saves at its end; when that failed, what changed in this run is lost, and the
    // exit status says so.
    if (fw::Settings* settings = fw::Settings::existing();
        settings && settings->hasUnsavedChanges() && !settings->getFlushError().empty()) {
        fw::logTagged(fw::LogPriority::Error, "host", "the settings were not saved: %s",
                      settings->getFlushError().c_str());
        // A failed launch has already set its own status, which is kept.
        if (status == 0) status = 1;
    }
    fw::Settings::destroyInstance();
    SDL_Quit();
    return status;
}

}  // namespace host
