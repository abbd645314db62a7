/*
 * Runs an app in a desktop window, from SDL's start to its shutdown, and returns the exit status.
 * The run method sets language and files, sizes the window to the screen, opens the view and
 * launches the app, then loops until the director has ended. In that loop EventPump takes SDL's
 * events, FramePacer says when a frame is due and the director runs it; while no frame is pending,
 * the loop mostly sleeps. Afterwards the singletons are destroyed before SDL quits, with the
 * settings checked on the way for a failed save.
 */
#include "desktop/Host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "common/FramePacer.h"
#include "common/InputRouter.h"
#include "common/ViewStart.h"
#include "fw/Audio.h"
#include "fw/Device.h"
#include "fw/Director.h"
#include "fw/Files.h"
#include "fw/Log.h"
#include "fw/Settings.h"
#include "fw/View.h"

namespace host {
namespace {

// Uses the first display's area without its task bars or docks. The fallback, close to 9:16, also
// covers an empty area, so the sizes computed from the result are never zero or negative.
SDL_Rect usableBounds() {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        return {0, 0, 600, 1067};
    return bounds;
}

fw::Size sizeOf(const SDL_Rect& r) {
    return {static_cast<float>(r.w), static_cast<float>(r.h)};
}

// Feeds SDL's events to the app; closing the window is the host ending the app.
class EventPump {
  public:
    EventPump(fw::Application& app, fw::View& view) : app_(app), input_(app, view) {}

    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }

    // Sleeps until an event comes or `seconds` pass (a millisecond at least), then takes
    // every waiting event.
    void wait(double seconds) {
        // An overdue frame asks for zero or less, which becomes 1 ms; otherwise the fraction is
        // cut, so 0.0083 s waits 8 ms.
        int ms = static_cast<int>(std::max(seconds * kMsPerSecond, 1.0));
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, ms) == 0) return;
        handle(e);
        pump();
    }

  private:
    static constexpr double kMsPerSecond = 1000;

    void handle(const SDL_Event& e) {
        if (e.type != SDL_QUIT)
            input_.handle(e);
        else if (!ended_) {
            // Set before the call, so further close requests don't end the app a second time.
            ended_ = true;
            app_.hostEnd();
        }
    }

    fw::Application& app_;
    InputRouter input_;
    bool ended_ = false;
};

// While still, the loop looks again this often, as a guard against a wake-up nobody sends.
constexpr double kStillWaitSeconds = 0.5;

// The counter starts at an arbitrary point, so only differences between two readings mean
// anything.
double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

fw::Size Host::defaultWindowSize(fw::Size usable) {
    // The tighter of two limits: nine tenths of the usable height, or the height at which a 9:16
    // window fills nine tenths of the width. For 1920x1040 that is 936, which the next step cuts
    // to 928, with a width of 522.
    float height = std::min(usable.height * 0.9f, usable.width * 0.9f * 16 / 9);
    // A multiple of 32 high gives an exact 9:16 in even pixels.
    int h = std::max(static_cast<int>(height) / 32 * 32, 320);
    int w = h * 9 / 16;
    return {static_cast<float>(w), static_cast<float>(h)};
}

fw::Size Host::fitWindowSize(fw::Size requested, fw::Size usable) {
    if (requested.width <= usable.width && requested.height <= usable.height) return requested;
    // The same margin as the default window's, for the window's frame and title.
    float scale =
        std::min(usable.width * 0.9f / requested.width, usable.height * 0.9f / requested.height);
    // One scale for both sides keeps the requested shape: 1024x2048 on a usable 1920x1000 becomes
    // 450x900. The lower bound keeps a very thin request from rounding down to zero.
    return {std::max(1.0f, std::floor(requested.width * scale)),
            std::max(1.0f, std::floor(requested.height * scale))};
}

std::vector<std::string> Host::defaultAssetDirs() {
    std::string programDir;
    if (char* base = SDL_GetBasePath()) {
        // SDL allocates this string, so it is copied and then freed. If there is none, programDir
        // stays empty and the places relative to the program are skipped.
        programDir = base;
        SDL_free(base);
    }
    return assetDirsBeside(programDir);
}

std::vector<std::string> Host::assetDirsBeside(const std::string& programDir) {
    std::vector<std::string> dirs;
    std::error_code error;
    auto found = [&](const std::filesystem::path& dir) {
        // The error code makes an unreadable or missing directory count as not found, where the
        // plain overload could throw.
        if (!std::filesystem::is_directory(dir, error)) return false;
        dirs.push_back(std::filesystem::weakly_canonical(dir, error).string());
        return true;
    };
    if (!programDir.empty()) {
        std::filesystem::path base(programDir);
        // An installed share directory is used alone, so a build's own resources never mix with
        // it. Finding Resources does not end the search in the same way.
        if (found(base / ".." / "share" / "reversi")) return dirs;
        found(base / ".." / "Resources");
    }
#ifdef REVERSI_SOURCE_RESOURCES
    dirs.push_back(REVERSI_SOURCE_RESOURCES);
#endif
    return dirs;
}

int Host::run(fw::Application& app, const Options& options, const Letterbox& letterbox) {
    if (!options.language.empty()) fw::Device::setLanguageOverride(options.language);
    fw::Files* files = fw::Files::getInstance();
    // Search paths, like the language above, are set before the app's launch code runs, so the
    // assets it loads there are found.
    files->setSearchDirs(options.assetDirs.empty() ? defaultAssetDirs() : options.assetDirs);
    if (!options.dataDir.empty()) files->setWritableDir(options.dataDir);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        fw::logTagged(fw::LogPriority::Error, "host", "cannot start SDL: %s", SDL_GetError());
        return 1;
    }
    SDL_Rect usable = usableBounds();
    fw::Size size = defaultWindowSize(sizeOf(usable));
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
    fw::View* view = ViewStart::open(app, size, letterbox, true);
    if (!view) {
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowTitle(view->getWindow(), "Reversi");
    // Centres the window in the usable area: 522 wide in 1920 starts 699 from the left. A window
    // larger than the area starts at its top left corner instead of off the screen.
    SDL_SetWindowPosition(view->getWindow(),
                          usable.x + std::max(0, usable.w - static_cast<int>(size.width)) / 2,
                          usable.y + std::max(0, usable.h - static_cast<int>(size.height)) / 2);
    fw::Director* director = fw::Director::getInstance();

    int status = 0;
    if (!app.applicationDidFinishLaunching()) {
        fw::logTagged(fw::LogPriority::Error, "host", "the app did not launch");
        status = 1;
    } else {
        EventPump events(app, *view);
        FramePacer pacer;
        double startTime = seconds();
        // Starts the count here, so the first frame is due one interval from now and not measured
        // from the clock's zero.
        pacer.start(startTime);
        // Frames' time passed (drawn or skipped), and those drawn.
        int frames = 0, drawn = 0;
        bool still = false;
        // Frames are counted only when a limit is set, and the test for equality calls hostEnd at
        // the limit alone.
        auto framePassed = [&] {
            if (options.frames > 0 && ++frames == options.frames) app.hostEnd();
        };
        while (!director->hasEnded()) {
            // Events come before the check for a pending frame, so input that asks for a redraw is
            // answered in this same pass.
            events.pump();
            double interval = director->getAnimationInterval();
            double now = seconds();
            if (!director->isFramePending()) {
                // Nothing would change the picture: sleep until an event. With --frames the
                // frames that pass still count, undrawn.
                still = true;
                // In a limited run the pacer serves only as a timer: its step is tested and
                // dropped, and the game does not move.
                if (options.frames == 0) {
                    events.wait(kStillWaitSeconds);
                } else if (pacer.step(now, interval)) {
                    framePassed();
                } else {
                    events.wait(pacer.untilDue(now, interval));
                }
                continue;
            }
            // Ends the still spell before asking for a step. After 10 s asleep at 1/60 s the game
            // moves on by 1/60 s, where the pacer's cap alone would allow 4/60 s.
            if (still) {
                pacer.resume(now, interval);
                still = false;
            }
            std::optional<float> step = pacer.step(now, interval);
            // Goes back to the top after waiting, since an event may have ended the app or changed
            // the interval.
            if (!step) {
                events.wait(pacer.untilDue(now, interval));
                continue;
            }
            director->runFrame(*step);
            ++drawn;
            framePassed();
        }
        if (options.stats)
            std::printf("frames: %d drawn, %d skipped while still, in %.2f s\n", drawn,
                        std::max(0, frames - drawn), seconds() - startTime);
    }
    // The director goes first, while audio and settings still exist for anything its teardown
    // touches.
    fw::Director::destroyInstance();
    fw::Audio::destroyInstance();
    // The app saves at its end; when that failed, what changed in this run is lost, and the
    // exit status says so.
    if (fw::Settings* settings = fw::Settings::existing();
        settings && settings->hasUnsavedChanges() && !settings->getFlushError().empty()) {
        fw::logTagged(fw::LogPriority::Error, "host", "the settings were not saved: %s",
                      settings->getFlushError().c_str());
        if (status == 0) status = 1;
    }
    // Destroyed only now because the checks above read its state and error text.
    fw::Settings::destroyInstance();
    SDL_Quit();
    return status;
}

}  // namespace host
