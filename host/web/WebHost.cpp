/*
 * Runs the app from the browser's callbacks. start() prepares the language, directories, storage
 * and view, hands frame() to the browser and returns. From then on frame() waits for the storage,
 * launches the app, and on later callbacks fits the canvas, passes on the events and draws when a
 * frame is due. These functions share one Loop object, which also carries the current phase.
 */
#include "WebHost.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "WebPage.h"
#include "WebShell.h"
#include "WebStorage.h"
#include "common/FramePacer.h"
#include "common/InputRouter.h"
#include "common/ViewStart.h"
#include "fw/Device.h"
#include "fw/Director.h"
#include "fw/Files.h"
#include "fw/View.h"
#include "services/HostTexts.h"

namespace host::web {
namespace {

// A page too small to lay anything out still gets a canvas of this size.
constexpr int kMinPageSide = 64;
// A frame may come this much before its interval is over (the browser's frames jitter).
constexpr double kFrameSlackSeconds = 0.002;
// Emscripten's clock counts milliseconds, while the pacer is given seconds.
constexpr double kMsPerSecond = 1000.0;

// Moves forward only: Loading to Running when the launch succeeds or to Ended when it fails, and
// Running to Ended when the director has ended.
enum class Phase { Loading, Running, Ended };

// Filled in stages: app and view in start(), input only in launch(). Before Running input is null,
// so code that uses it must depend on the phase.
struct Loop {
    fw::Application* app = nullptr;
    fw::View* view = nullptr;
    Phase phase = Phase::Loading;
    std::unique_ptr<InputRouter> input;
    FramePacer pacer{kFrameSlackSeconds};
    double longestFrameMs = 0;
    int frames = 0;
    // The last callback drew nothing: the next drawn frame steps by one interval.
    bool still = false;
};

// A static object, because the callbacks go on using it after start() has returned.
Loop& loop() {
    static Loop state;
    return state;
}

double seconds() {
    return emscripten_get_now() / kMsPerSecond;
}

void fatal(HostTexts::Key text, const std::string& detail) {
    WebPage::notice(WebPage::Notice::Fatal, HostTexts::get(HostTexts::Key::CannotRunTitle),
                    HostTexts::get(text) + (detail.empty() ? "" : "\n" + detail));
}

void fitCanvas() {
    Loop& l = loop();
    int w = 0, h = 0;
    WebPage::pageSize(w, h);
    w = std::max(w, kMinPageSide);
    h = std::max(h, kMinPageSide);
    int cw = 0, ch = 0;
    SDL_GetWindowSize(l.view->getWindow(), &cw, &ch);
    // The sizes are compared on each running callback, so a change of the page needs no event of
    // its own, and an unchanged page costs no more than this test.
    if (cw == w && ch == h) return;
    SDL_SetWindowSize(l.view->getWindow(), w, h);
    l.view->updateFrameSize();
    // Resizing a canvas clears it; without this request a game standing still would leave it
    // blank.
    fw::Director::getInstance()->requestRedraw();
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    Loop& l = loop();
    if (l.phase == Phase::Running) l.input->setBackground(event->hidden != 0);
    return EM_FALSE;
}

void launch() {
    Loop& l = loop();
    if (!l.app->applicationDidFinishLaunching()) {
        fatal(HostTexts::Key::NotStarted, "");
        l.phase = Phase::Ended;
        return;
    }
    // Set only after the app has launched, and the visibility callback is registered after input
    // exists, so onVisibility finds both ready.
    l.phase = Phase::Running;
    l.input = std::make_unique<InputRouter>(*l.app, *l.view);
    l.pacer.start(seconds());
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    WebPage::publish("launched", 1);
}

void frame() {
    Loop& l = loop();
    if (l.phase == Phase::Ended) {
        emscripten_cancel_main_loop();
        return;
    }
    if (l.phase == Phase::Loading) {
        // Returns instead of waiting in a loop, since the browser needs the thread back to finish
        // reading. Any state other than Loading lets the launch go on.
        if (WebStorage::state() == WebStorage::State::Loading) return;
        launch();
        return;
    }
    fitCanvas();
    SDL_Event e;
    // The browser ends the page itself: a quit from SDL needs no answer.
    while (SDL_PollEvent(&e))
        if (e.type != SDL_QUIT) l.input->handle(e);
    fw::Director* director = fw::Director::getInstance();
    double now = emscripten_get_now();
    double interval = director->getAnimationInterval();
    // While nothing would change the picture the canvas keeps the last frame.
    if (!director->isFramePending()) {
        l.still = true;
        // Another tab's writes are still read in.
        WebStorage::syncIfChanged();
        return;
    }
    if (l.still) {
        l.pacer.resume(now / kMsPerSecond, interval);
        l.still = false;
    }
    // No step means that the interval is not over: the events have been handled, but nothing is
    // drawn or counted. With an interval of 1/30 s and 60 callbacks a second, about every second
    // one stops here.
    std::optional<float> step = l.pacer.step(now / kMsPerSecond, interval);
    if (!step) return;
    director->runFrame(*step);
    // Measured from after the event handling, so it covers the pacing and the frame itself but not
    // the canvas fitting or the events.
    double took = emscripten_get_now() - now;
    l.longestFrameMs = std::max(l.longestFrameMs, took);
    ++l.frames;
    WebPage::publish("longestFrameMs", l.longestFrameMs);
    WebPage::publish("lastFrameMs", took);
    WebPage::publish("frames", l.frames);
    WebStorage::syncIfChanged();
    WebShell::deliverDownloads();
    if (director->hasEnded()) {
        // The loop itself is cancelled by the next callback, at the top of this function.
        l.phase = Phase::Ended;
        WebPage::notice(WebPage::Notice::Ended, HostTexts::get(HostTexts::Key::EndedTitle),
                        HostTexts::get(HostTexts::Key::Ended));
    }
}

}  // namespace

// The app is kept by address and used by callbacks long after this returns, so it must live as
// long as the page runs it.
void WebHost::start(fw::Application& app, const Letterbox& letterbox) {
    Loop& l = loop();
    l.app = &app;
    fw::Device::setLanguageOverride(WebPage::language());
    fw::Files* files = fw::Files::getInstance();
    files->setSearchDirs({kAssetsDir});
    files->setWritableDir(kDataDir);
    std::error_code error;
    std::filesystem::create_directories(WebShell::kDownloadsDir, error);
    // Comes after the writable directory is set and before the loop starts; frame() watches the
    // storage's state and holds the launch back until loading is over.
    WebStorage::mount(kDataDir);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fatal(HostTexts::Key::NoCanvas, SDL_GetError());
        return;
    }
    int w = 0, h = 0;
    WebPage::pageSize(w, h);
    l.view = ViewStart::open(app,
                             {static_cast<float>(std::max(w, kMinPageSide)),
                              static_cast<float>(std::max(h, kMinPageSide))},
                             letterbox, false);
    if (!l.view) {
        fatal(HostTexts::Key::NoWebGL, SDL_GetError());
        // As after the SDL failure above, no loop is started, so frame() never meets a null view
        // and the notice stays the last word.
        return;
    }
    // The browser calls at its own frame rate; the loop keeps the director's interval.
    emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace host::web
