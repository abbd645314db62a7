// The real program in a real window: started under Xvfb, clicked and pressed through the X
// test extension, looked at through screenshots of its window.

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WindowTesting.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Generous: the waits end as soon as the screen shows the state, and a sanitizer build
// under load draws its first frames slowly.
constexpr auto kScreenWait = 30000ms;
constexpr auto kExitWait = 30000ms;

using namespace window_testing;

constexpr Rgb kBackground{9, 173, 113}, kIdle{255, 255, 255}, kTapped{36, 58, 36},
    kBack{240, 160, 60};

struct ProgramRun {
    VirtualScreen screen;
    Child program;
    std::string dataDir;
    Window window = 0;

    explicit ProgramRun(const std::vector<std::string>& extraArgs) {
        alarm(120);  // a hung program or server fails the test instead of stalling the suite
        char pattern[] = "/tmp/reversi-window-XXXXXX";
        dataDir = mkdtemp(pattern);
        if (!screen.display()) return;
        std::vector<std::string> args = {REVERSI_PROGRAM, "--demo", "--data", dataDir};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        program.start(args, {"DISPLAY=" + screen.name(), "SDL_AUDIODRIVER=dummy"});
        window = waitForWindow(screen, "Reversi", 10000ms);
    }
    ~ProgramRun() {
        std::error_code error;
        fs::remove_all(dataDir, error);
    }
};

TEST(HostWindow, ClicksAndTheBackKeyReachTheSceneAndClosingSaves) {
    ProgramRun run({"--size", "360x640"});
    ASSERT_NE(run.screen.display(), nullptr) << "Xvfb did not start";
    ASSERT_NE(run.window, 0u) << "no window appeared";
    ProgramWindow w(run.screen.display(), run.window);
    ASSERT_EQ(w.width(), 360);
    ASSERT_EQ(w.height(), 640);

    // The test scene's layout (u = 360 / 640): the square's centre is 150u above the
    // window's centre, the button's 200u below it; window rows count downwards.
    const double u = 360.0 / 640;
    const int squareX = 180, squareY = static_cast<int>(320 - 150 * u);
    const int buttonX = 180, buttonY = static_cast<int>(320 + 200 * u);
    auto squareIs = [&](Rgb c) { return w.pixel(squareX, squareY).near(c); };

    ASSERT_TRUE(waitFor([&] { return squareIs(kIdle); }, kScreenWait)) << w.pixel(squareX, squareY);
    EXPECT_TRUE(w.pixel(10, 10).near(kBackground)) << w.pixel(10, 10);
    std::string shot = run.dataDir + "/first.png";
    EXPECT_TRUE(w.savePng(shot));
    EXPECT_GT(fs::file_size(shot), 0u);

    w.click(buttonX, buttonY);
    EXPECT_TRUE(waitFor([&] { return squareIs(kTapped); }, kScreenWait))
        << w.pixel(squareX, squareY);
    w.click(buttonX, buttonY);
    EXPECT_TRUE(waitFor([&] { return squareIs(kIdle); }, kScreenWait)) << w.pixel(squareX, squareY);
    w.click(buttonX, buttonY);
    EXPECT_TRUE(waitFor([&] { return squareIs(kTapped); }, kScreenWait));
    w.click(10, 10);  // on the background: nothing
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(squareIs(kTapped));

    w.pressKey(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return squareIs(kBack); }, kScreenWait)) << w.pixel(squareX, squareY);

    // Closing the window ends the app the way the host ends it: the test scene's app saves
    // its three taps, then the program exits.
    w.close();
    EXPECT_EQ(run.program.wait(kExitWait), 0);
    std::ifstream in(run.dataDir + "/settings.xml");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("key=\"demo_taps\" value=\"3\""), std::string::npos) << text.str();
}

TEST(HostWindow, OpensAPhoneShapedWindowThatFitsTheScreen) {
    ProgramRun run({});
    ASSERT_NE(run.screen.display(), nullptr) << "Xvfb did not start";
    ASSERT_NE(run.window, 0u) << "no window appeared";
    ProgramWindow w(run.screen.display(), run.window);
    EXPECT_EQ(w.width() * 16, w.height() * 9);
    EXPECT_LE(w.height(), 1024 * 9 / 10);
    EXPECT_GE(w.height(), 1024 * 8 / 10);
    EXPECT_EQ(w.width() % 2, 0);
    w.close();
    EXPECT_EQ(run.program.wait(kExitWait), 0);
}

TEST(HostWindow, RejectsABadCommandLine) {
    Child program;
    program.start({REVERSI_PROGRAM, "--size", "tall"}, {"SDL_VIDEODRIVER=dummy"});
    EXPECT_EQ(program.wait(kExitWait), 2);
}

}  // namespace
