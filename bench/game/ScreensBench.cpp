// The game's own screens headless at a phone's frame size: for the title, the level select
// and a game waiting for the player's move, the time to build the screen (its scene made
// and its first frame drawn), frames per second while nothing changes, the heap
// allocations such a frame makes, and the frames per second a host draws of a still screen. Usage: game_screens_bench [frames] (default 300).
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "AllocationCount.h"
#include "Harness.h"
#include "HeadlessGame.h"
#include "RecordingHost.h"
#include "data/GameData.h"
#include "fw/fw.h"
#include "scenes/GameScene.h"
#include "scenes/LevelSelectScene.h"
#include "scenes/TitleScene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int DEFAULT_FRAMES = 300;
constexpr int BUILDS = 9;        // builds of each screen; the median is printed
constexpr int SETTLE_FRAMES = 60;  // past the screen's own start (fades, the first waits)

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Screen {
    const char* name;
    std::function<fw::Scene*()> make;
};

void measure(fw::Harness& h, const Screen& screen, int frames) {
    std::vector<double> builds;
    for (int i = 0; i < BUILDS; ++i) {
        const auto start = Clock::now();
        h.runScene(screen.make());
        h.step();
        builds.push_back(msSince(start));
    }
    std::sort(builds.begin(), builds.end());
    h.step(SETTLE_FRAMES);
    // What a host draws of the same time: only the frames the director has pending.
    fw::Director* director = fw::Director::getInstance();
    int pending = 0;
    for (int i = 0; i < frames; ++i) {
        if (director->isFramePending()) ++pending;
        h.step();
    }
    const double seconds = frames * static_cast<double>(h.getFrameDelta());
    const long allocations = g_allocations;
    const auto start = Clock::now();
    h.step(frames);
    const double ms = msSince(start);
    std::printf("screen %-12s build_ms=%.2f fps=%.1f allocations_per_frame=%.2f "
                "host_drawn_per_s=%.1f\n",
                screen.name, builds[BUILDS / 2], frames * 1000.0 / ms,
                static_cast<double>(g_allocations - allocations) / frames, pending / seconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = DEFAULT_FRAMES;
    if (argc > 2 || (argc == 2 && (std::from_chars(argv[1], argv[1] + std::strlen(argv[1]),
                                                   frames).ec != std::errc() || frames < 1))) {
        std::fprintf(stderr, "usage: %s [frames]\n", argv[0]);
        return 2;
    }
    fw::Harness h({640, 1136});
    RecordingHost host;
    h.setFrameDelta(1.0f / 60);
    if (!bench::startHeadlessGame()) return 1;
    GameData::getInstance()->signInTried = true;  // no sign-in offer over the title
    GameData::getInstance()->highestLevel = 100;   // every page of the level select open
    const Screen screens[] = {
        {"title", [] { return TitleScene::createScene(); }},
        {"level_select", [] { return LevelSelectScene::createScene(); }},
        {"game", [] {
             GameData::getInstance()->currentLevel = 1;
             return GameScene::createScene();
         }},
    };
    for (const Screen& screen : screens) measure(h, screen, frames);
    return 0;
}
