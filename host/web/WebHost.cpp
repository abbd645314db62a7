/*
 * Runs the game inside a browser page. WebHost::start prepares the files and the window, hands the
 * frame function to the browser's main loop and returns. Each call of frame then acts on the
 * phase: it waits for the saved data, launches the app, runs a game frame when one is due, or
 * stops the loop. The browser's callbacks carry no pointer to this state, so it is kept in one
 * Loop object that they all reach through loop().
 */
#include "WebHost.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "WebPage.h"
#include "WebShell.h"
#include "WebStorage.h"
#include "fw/Device.h"
#include "fw/Director.h"
#include "fw/EventDispatcher.h"
#include "fw/Files.h"
#include "fw/Log.h"
#include "fw/ReleasePool.h"
#include "fw/View.h"
#include "host/Host.h"

namespace host::web {
namespace {

// The same letterbox rule and bar colour as the desktop window's.
constexpr float kMinAspect = 1.5f, kMaxAspect = 16.0f / 9;
constexpr fw::Rgb kBarColor{9, 173, 113};
// A page too small to lay anything out still gets a canvas of this size.
constexpr int kMinPageSide = 64;
// A frame may come this much before its interval is over (the browser's frames jitter).
constexpr double kFrameSlackMs = 2.0;
// After a stall (a hidden tab) the game moves on by a few frames' worth, not the whole pause.
constexpr double kMaxFramesPerStep = 4.0;
constexpr double kMsPerSecond = 1000.0;

// Moves only forward. Loading waits for storage, and a failed launch goes from there straight to
// Ended.
enum class Phase { Loading, Running, Ended };

struct Loop {
    fw::Application* app = nullptr;
    fw::View* view = nullptr;
    Phase phase = Phase::Loading;
    // The browser's clock in milliseconds when the last game frame began.
    double last = 0;
    // Counts the time spent working on a frame, not the wait between frames.
    double longestFrameMs = 0;
    int frames = 0;
    // Belongs to the mouse alone; fingers have their own touches and leave it as it is.
    bool mouseDown = false;
    bool background = false;
};

// A static local outlives start, which returns while the browser goes on calling frame.
Loop& loop() {
    static Loop state;
    return state;
}

bool japanese() {
    return fw::Device::getLanguage() == fw::Language::Japanese;
}

// Only shows the notice, in the player's language and with the detail on a line of its own. The
// caller must itself return or set the phase.
void fatal(const std::string& en, const std::string& ja, const std::string& detail) {
    WebPage::notice(WebPage::Notice::Fatal,
                    japanese() ? "ゲームを開始できません" : "The game cannot run",
                    (japanese() ? ja : en) + (detail.empty() ? "" : "\n" + detail));
}

// Called before each round of events to follow the page's size. The comparison leaves the window
// alone while nothing has changed, and the view is updated only after SDL has the new size.
void fitCanvas() {
    Loop& l = loop();
    int w = 0, h = 0;
    WebPage::pageSize(w, h);
    w = std::max(w, kMinPageSide);
    h = std::max(h, kMinPageSide);
    int cw = 0, ch = 0;
    SDL_GetWindowSize(l.view->getWindow(), &cw, &ch);
    if (cw == w && ch == h) return;
    SDL_SetWindowSize(l.view->getWindow(), w, h);
    l.view->updateFrameSize();
}

// Window pixels to the view's drawable pixels.
void toFrame(float x, float y, float& fx, float& fy) {
    Loop& l = loop();
    int w = 0, h = 0;
    SDL_GetWindowSize(l.view->getWindow(), &w, &h);
    fw::Size frame = l.view->getDrawableSize();
    // A canvas side of 0 would divide by zero, so the coordinate then passes unscaled.
    fx = w > 0 ? x * frame.width / static_cast<float>(w) : x;
    fy = h > 0 ? y * frame.height / static_cast<float>(h) : y;
}

void setBackground(bool hidden) {
    Loop& l = loop();
    // Before the launch and after the end there is no running app to tell. A tab hidden while
    // loading therefore leaves the flag false, and its return is not announced as coming back from
    // a background the app never entered.
    if (hidden == l.background || l.phase != Phase::Running) return;
    l.background = hidden;
    if (hidden) {
        fw::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        // The touch has just been cancelled, so a later release must not end it a second time.
        l.mouseDown = false;
        l.app->applicationDidEnterBackground();
    } else {
        l.app->applicationWillEnterForeground();
    }
}

// Touches get ids of their own above the mouse's 0; the browser numbers fingers from 0 up.
constexpr SDL_FingerID kFingerIds = 1000;
// Finger 0 becomes touch 1 and finger 5 becomes touch 6. The remainder keeps the ids of fingers
// numbered from 0 within 1 to 1000, so they fit an int and never meet the mouse's 0.
int touchId(SDL_FingerID finger) {
    return static_cast<int>(finger % kFingerIds) + 1;
}

void handle(const SDL_Event& e) {
    Loop& l = loop();
    fw::View& view = *l.view;
    float x = 0, y = 0;
    fw::Size frame = view.getDrawableSize();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches come as fingers below; the mouse events made from them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                l.mouseDown)
                break;
            l.mouseDown = true;
            toFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
            view.handleTouchBegan(0, x, y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !l.mouseDown) break;
            toFrame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
            view.handleTouchMoved(0, x, y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !l.mouseDown)
                break;
            l.mouseDown = false;
            toFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
            view.handleTouchEnded(0, x, y);
            break;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions from 0 to 1, so they are multiplied by the
            // drawable size directly; toFrame is for the mouse's window pixels.
            view.handleTouchBegan(touchId(e.tfinger.fingerId), e.tfinger.x * frame.width,
                                  e.tfinger.y * frame.height);
            break;
        case SDL_FINGERMOTION:
            view.handleTouchMoved(touchId(e.tfinger.fingerId), e.tfinger.x * frame.width,
                                  e.tfinger.y * frame.height);
            break;
        case SDL_FINGERUP:
            view.handleTouchEnded(touchId(e.tfinger.fingerId), e.tfinger.x * frame.width,
                                  e.tfinger.y * frame.height);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Host::dispatchKey(view, e.key);
            break;
        case SDL_WINDOWEVENT:
            // SDL resizes a resizable window's canvas with the page by itself.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) view.updateFrameSize();
            // The release may happen outside the page and never arrive, so the press is cancelled
            // here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && l.mouseDown) {
                l.mouseDown = false;
                fw::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
            }
            break;
        default:
            break;
    }
}

// Returning false tells the browser that the event was not consumed.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    setBackground(event->hidden != 0);
    return EM_FALSE;
}

// Called from frame once storage has finished loading, so the saved files are in place before the
// app starts. A failure ends the phase, and the next call of frame stops the loop.
void launch() {
    Loop& l = loop();
    if (!l.app->applicationDidFinishLaunching()) {
        fatal(
            "It did not start: a file of the game is missing or damaged. Reload the page; "
            "if this stays, the site's copy of the game is broken.",
            "起動できませんでした。ゲームのファイルがないか壊れています。再読み込みしても直らない場"
            "合は、サイトのゲームが壊れています。",
            "");
        l.phase = Phase::Ended;
        return;
    }
    l.phase = Phase::Running;
    // Taken after the app has launched, so the time the launch took does not count as part of the
    // first frame.
    l.last = emscripten_get_now();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    WebPage::publish("launched", 1);
}

void frame() {
    Loop& l = loop();
    if (l.phase == Phase::Ended) {
        // The end is acted on one call later, so the frame that ended the game still finishes its
        // saving and its notice.
        emscripten_cancel_main_loop();
        return;
    }
    if (l.phase == Phase::Loading) {
        // Any state other than Loading lets the launch go ahead.
        if (WebStorage::state() == WebStorage::State::Loading) return;
        launch();
        return;
    }
    // Runs before the events so that their positions are scaled by the current size. Both happen
    // even when no game frame is due, so input does not wait for one.
    fitCanvas();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    fw::Director* director = fw::Director::getInstance();
    double now = emscripten_get_now();
    double interval = std::clamp(director->getAnimationInterval(), 1.0 / 240, 1.0);
    double elapsedMs = now - l.last;
    // At 60 frames a second the interval is 16.67 ms. A call after 15 ms runs, since 15 + 2
    // reaches it; on a 120 Hz screen a call after 8.3 ms is skipped and the next one runs.
    if (elapsedMs + kFrameSlackMs < interval * kMsPerSecond) return;
    l.last = now;
    director->runFrame(
        static_cast<float>(std::min(elapsedMs / kMsPerSecond, kMaxFramesPerStep * interval)));
    // Measured from before runFrame to just after it, so saving and downloads are not included.
    double took = emscripten_get_now() - now;
    l.longestFrameMs = std::max(l.longestFrameMs, took);
    ++l.frames;
    WebPage::publish("longestFrameMs", l.longestFrameMs);
    WebPage::publish("lastFrameMs", took);
    WebPage::publish("frames", l.frames);
    // Follows the frame and comes before the test for the end, so changes made in the last frame
    // are handed to storage too.
    WebStorage::syncIfChanged();
    WebShell::deliverDownloads();
    if (director->hasEnded()) {
        l.phase = Phase::Ended;
        WebPage::notice(WebPage::Notice::Fatal, japanese() ? "終了しました" : "The game has ended",
                        japanese() ? "もう一度遊ぶには再読み込みしてください。"
                                   : "Reload the page to play again.");
    }
}

}  // namespace

// The app is kept as a pointer and used by the browser's later calls, so it must stay alive after
// this function returns.
void WebHost::start(fw::Application& app) {
    Loop& l = loop();
    l.app = &app;
    // Comes first so that a failure further down is already reported in the page's language.
    fw::Device::setLanguageOverride(WebPage::language());
    fw::Files* files = fw::Files::getInstance();
    files->setSearchDirs({kAssetsDir});
    files->setWritableDir(kDataDir);
    std::error_code error;
    // The error-code form does not throw if the directory cannot be made.
    std::filesystem::create_directories(WebShell::kDownloadsDir, error);
    WebStorage::mount(kDataDir);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fatal("The browser gave no canvas to draw on.", "描画できる領域がありません。",
              SDL_GetError());
        // No main loop has been set at this point, so nothing runs after the notice.
        return;
    }
    app.initGLContextAttrs();
    int w = 0, h = 0;
    WebPage::pageSize(w, h);
    // The page may report a side of 0, and the minimum still gives the window a usable size.
    l.view = fw::View::createWindow("reversi", {static_cast<float>(std::max(w, kMinPageSide)),
                                                static_cast<float>(std::max(h, kMinPageSide))});
    if (!l.view) {
        fatal("The browser could not draw (is WebGL turned off?).",
              "ブラウザーで描画できません(WebGL が無効かもしれません)。", SDL_GetError());
        return;
    }
    l.view->setAspectLimits(kMinAspect, kMaxAspect);
    l.view->setBarColor(kBarColor);
    // The view must be in place before the main loop starts, because frame uses it as soon as the
    // app is running.
    fw::Director::getInstance()->setView(l.view);
    fw::ReleasePool::instance().drain();
    // The browser calls at its own frame rate; the loop keeps the director's interval.
    emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace host::web
