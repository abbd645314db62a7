// The real program in a real window: started under Xvfb, clicked and pressed through the X
// test extension, looked at through screenshots of its window.

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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

// The running test's own folder in the working directory, for its screenshots and log.
std::string outputDir() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    fs::path dir = fs::current_path() / name;
    fs::create_directories(dir);
    return dir.string();
}

struct ProgramRun {
    VirtualScreen screen;
    Child program;
    std::string dataDir;
    std::string output;  // what the program printed
    Window window = 0;

    // The host with the tap scene, or the game.
    explicit ProgramRun(const std::vector<std::string>& extraArgs, bool tapScene = true,
                        int screenWidth = 1280, int screenHeight = 1024)
        : screen(screenWidth, screenHeight) {
        alarm(120);  // a hung program or server fails the test instead of stalling the suite
        char pattern[] = "/tmp/reversi-window-XXXXXX";
        dataDir = mkdtemp(pattern);
        if (!screen.display()) return;
        std::vector<std::string> args = {tapScene ? REVERSI_TAP_PROGRAM : REVERSI_PROGRAM,
                                         "--data", dataDir, "--lang", "en"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        output = outputDir() + "/program.log";
        program.start(args, {"DISPLAY=" + screen.name(), "SDL_AUDIODRIVER=dummy"}, output);
        window = waitForWindow(screen, "Reversi", 10000ms);
    }
    std::string printed() const {
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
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
    EXPECT_NE(text.str().find("key=\"taps\" value=\"3\""), std::string::npos) << text.str();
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

// Where the game's screens are in a window: laid out for a frame of at most 16:9 and at least
// 3:2 height per width, the largest that fits the window at the time it opened; shown scaled
// to fit the window as it is now, centred, with bars in the background colour beside it.
struct Placing {
    double frameWidth, frameHeight, scale, left, top;

    double u() const { return frameWidth / 640; }
    double ratio() const { return frameHeight / frameWidth; }
    // Window pixels of a point given in u from the frame's centre, y upwards.
    int x(double dx) const { return static_cast<int>(left + (frameWidth / 2 + dx * u()) * scale); }
    int y(double dy) const { return static_cast<int>(top + (frameHeight / 2 - dy * u()) * scale); }
    bool inside(int px, int py) const {
        return px >= left && px < left + frameWidth * scale && py >= top &&
               py < top + frameHeight * scale;
    }

    static Placing of(double frameWidth, double frameHeight, int windowWidth, int windowHeight) {
        double scale = std::min(windowWidth / frameWidth, windowHeight / frameHeight);
        double w = std::round(frameWidth * scale), h = std::round(frameHeight * scale);
        return {frameWidth, frameHeight, w / frameWidth, std::floor((windowWidth - w) / 2),
                std::floor((windowHeight - h) / 2)};
    }
    static Placing opened(int width, int height) {
        double w = width, h = height;
        if (h > w * 16 / 9 + 0.5)
            h = std::round(w * 16 / 9);
        else if (h < w * 1.5 - 0.5)
            w = std::round(h / 1.5);
        return of(w, h, width, height);
    }
};

struct Shot {
    std::vector<std::uint32_t> pixels;
    int width, height;

    explicit Shot(const ProgramWindow& w)
        : pixels(w.screenshot()), width(w.width()), height(w.height()) {}
    Rgb at(int x, int y) const {
        if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
            return {-1, -1, -1};  // the window could not be read
        std::uint32_t p = pixels[static_cast<size_t>(y * width + x)];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                static_cast<int>(p & 255)};
    }
    // The share of the pixels in a rectangle (in u from the frame's centre) that `is` picks.
    template <class Is>
    double share(const Placing& p, double x0, double y0, double x1, double y1, Is is) const {
        int hits = 0, all = 0;
        for (int y = p.y(y1); y <= p.y(y0); ++y)
            for (int x = p.x(x0); x <= p.x(x1); ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                ++all;
                hits += is(at(x, y)) ? 1 : 0;
            }
        return all ? static_cast<double>(hits) / all : 0;
    }
    // Pixels outside the frame that are not the bars' colour (every third one looked at).
    int offBars(const Placing& p) const {
        int wrong = 0;
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; x += 3)
                if (!p.inside(x, y) && !at(x, y).near(kBackground)) ++wrong;
        return wrong;
    }
};

bool ink(Rgb c) {
    return !c.near(kBackground, 40);
}
bool white(Rgb c) {
    return c.near(kIdle, 40);
}

// The title's four corners and its play button where the layout puts them: the title
// (290u above the centre) and the highest level's caption (top right), the play button
// (10u above the centre, 30u higher on squarer screens) and the sound switch (bottom right);
// nothing but bars outside the frame.
std::string titleFaults(const Shot& s, const Placing& p) {
    std::ostringstream faults;
    const double lift = p.ratio() < 1.6 ? 30 : 0;
    const double soundLift = p.ratio() < 1.6 ? 50 : p.ratio() < 1.7 ? 20 : 0;
    if (double v = s.share(p, -150, 250, 150, 330, ink); v < 0.05) faults << " title " << v;
    if (double v = s.share(p, 150, 345, 260, 375, ink); v < 0.05) faults << " caption " << v;
    if (double v = s.share(p, -150, lift - 20, 150, lift + 40, white); v < 0.5)
        faults << " play " << v;
    if (double v = s.share(p, 218, soundLift - 420, 278, soundLift - 360, white); v < 0.3)
        faults << " sound " << v;
    if (int v = s.offBars(p); v > 0) faults << " bars " << v;
    return faults.str();
}

// Level 1's cell on the level select, top left of its grid.
double levelOneShown(const Shot& s, const Placing& p) {
    return s.share(p, -255, 148, -185, 208, white);
}

struct TitleCase {
    int width, height;
    int screenWidth = 1280, screenHeight = 1024;
};

void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class TitleWindow : public ::testing::TestWithParam<TitleCase> {};

INSTANTIATE_TEST_SUITE_P(Sizes, TitleWindow,
                         ::testing::Values(TitleCase{540, 960}, TitleCase{768, 1024},
                                           TitleCase{800, 600}, TitleCase{1920, 1080, 2560, 1440}));

TEST_P(TitleWindow, ShowsTheWholeTitleAndItsPlayButtonWorks) {
    const TitleCase& c = GetParam();
    ProgramRun run({"--size", std::to_string(c.width) + "x" + std::to_string(c.height)}, false,
                   c.screenWidth, c.screenHeight);
    ASSERT_NE(run.screen.display(), nullptr) << "Xvfb did not start";
    ASSERT_NE(run.window, 0u) << "no window appeared";
    ProgramWindow w(run.screen.display(), run.window);
    ASSERT_EQ(w.width(), c.width);
    ASSERT_EQ(w.height(), c.height);
    const Placing p = Placing::opened(c.width, c.height);
    const std::string dir = outputDir();

    waitFor([&] { return titleFaults(Shot(w), p).empty(); }, kScreenWait);
    EXPECT_TRUE(w.savePng(dir + "/title.png"));
    EXPECT_EQ(titleFaults(Shot(w), p), "");

    // A click on a bar beside the play button reaches nothing.
    const int playY = p.y(p.ratio() < 1.6 ? 40 : 10);
    if (p.left > 0) {
        w.click(static_cast<int>(p.left / 2), playY);
        std::this_thread::sleep_for(700ms);
        EXPECT_LT(levelOneShown(Shot(w), p), 0.05) << "a click on the bar started the game";
    }
    // Near the button's lower right end, where a click mapped without the bars would miss it.
    w.click(p.x(150), playY + static_cast<int>(30 * p.u() * p.scale));
    EXPECT_TRUE(waitFor([&] { return levelOneShown(Shot(w), p) > 0.3; }, kScreenWait))
        << levelOneShown(Shot(w), p);
    EXPECT_TRUE(w.savePng(dir + "/level-select.png"));
    w.close();
    EXPECT_EQ(run.program.wait(kExitWait), 0);
}

TEST(HostWindow, ASizeLargerThanTheScreenIsScaledDownOntoIt) {
    ProgramRun run({"--size", "1080x1920"}, false);
    ASSERT_NE(run.screen.display(), nullptr) << "Xvfb did not start";
    ASSERT_NE(run.window, 0u) << "no window appeared";
    ProgramWindow w(run.screen.display(), run.window);
    EXPECT_GE(w.left(), 0);
    EXPECT_GE(w.top(), 0);
    EXPECT_LE(w.left() + w.width(), 1280);
    EXPECT_LE(w.top() + w.height(), 1024);
    EXPECT_NEAR(static_cast<double>(w.width()) / w.height(), 1080.0 / 1920, 1.0 / w.height());
    const Placing p = Placing::opened(w.width(), w.height());
    waitFor([&] { return titleFaults(Shot(w), p).empty(); }, kScreenWait);
    EXPECT_TRUE(w.savePng(outputDir() + "/title.png"));
    EXPECT_EQ(titleFaults(Shot(w), p), "");
    w.close();
    EXPECT_EQ(run.program.wait(kExitWait), 0);
    // Said once, with the size asked for and the size given.
    std::string printed = run.printed();
    const std::string said = "--size 1080x1920 does not fit";
    size_t at = printed.find(said);
    EXPECT_NE(at, std::string::npos) << printed;
    EXPECT_EQ(printed.find(said, at + 1), std::string::npos) << printed;
    EXPECT_NE(printed.find(std::to_string(w.width()) + "x" + std::to_string(w.height())),
              std::string::npos)
        << printed;
}

TEST(HostWindow, TheTitleFollowsTheWindowWhenItIsResized) {
    ProgramRun run({"--size", "540x960"}, false);
    ASSERT_NE(run.screen.display(), nullptr) << "Xvfb did not start";
    ASSERT_NE(run.window, 0u) << "no window appeared";
    ProgramWindow w(run.screen.display(), run.window);
    const std::string dir = outputDir();
    const Placing first = Placing::opened(540, 960);
    waitFor([&] { return titleFaults(Shot(w), first).empty(); }, kScreenWait);
    EXPECT_EQ(titleFaults(Shot(w), first), "");

    // Half the size (no bars, but scaled), landscape, then taller than 16:9: the frame laid out
    // at 540x960 is shown scaled to fit.
    // (The window stays on the screen, where X can read it.)
    struct Step {
        int width, height;
        const char* shot;
    };
    for (const Step& step :
         {Step{270, 480, "/half.png"}, Step{800, 600, "/wide.png"}, Step{450, 900, "/tall.png"}}) {
        ASSERT_TRUE(w.resize(step.width, step.height)) << step.width << "x" << step.height;
        const Placing p = Placing::of(540, 960, step.width, step.height);
        waitFor([&] { return titleFaults(Shot(w), p).empty(); }, kScreenWait);
        EXPECT_TRUE(w.savePng(dir + step.shot));
        EXPECT_EQ(titleFaults(Shot(w), p), "") << step.width << "x" << step.height;
    }
    const Placing p = Placing::of(540, 960, 450, 900);
    // Near the play button's upper left end, where a click mapped without the scale misses it.
    w.click(p.x(-150), p.y(40));
    EXPECT_TRUE(waitFor([&] { return levelOneShown(Shot(w), p) > 0.3; }, kScreenWait))
        << levelOneShown(Shot(w), p);
    EXPECT_TRUE(w.savePng(dir + "/level-select.png"));
    w.close();
    EXPECT_EQ(run.program.wait(kExitWait), 0);
}

TEST(HostWindow, RejectsABadCommandLine) {
    Child program;
    program.start({REVERSI_PROGRAM, "--size", "tall"}, {"SDL_VIDEODRIVER=dummy"});
    EXPECT_EQ(program.wait(kExitWait), 2);
}

}  // namespace
