// The real program under Xvfb, played as a person would: the title's play button, level 1,
// a whole game by mouse clicks on the squares the board marks as legal, the result, a share,
// closing the window; then a second start that must find the progress of the first.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/GameData.h"
#include "data/UserDefault.h"
#include "fw/Files.h"
#include "fw/Settings.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    bool near(Rgb o, int tolerance = 3) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

bool waitFor(std::function<bool()> condition, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}

// A child process, killed if the test does not wait for it.
class Child {
  public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    void start(const std::vector<std::string>& args, const std::vector<std::string>& env,
               int keepFd = -1) {
        pid_ = fork();
        if (pid_ != 0) return;
        // Goes with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        (void)keepFd;
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The exit status, or -1 when it did not exit in time.
    int wait(std::chrono::milliseconds limit) {
        int status = 0;
        bool done = waitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
        if (!done) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  private:
    pid_t pid_ = -1;
};

// Windows come and go while the tree is searched: an X error is an answer, not a reason for
// Xlib to end the test process.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// An X server of our own, on a free display it picks itself.
class VirtualScreen {
  public:
    VirtualScreen() {
        XSetErrorHandler(ignoreXErrors);
        int fds[2];
        if (pipe(fds) != 0) return;
        server_.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp"},
                      {}, fds[1]);
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
        if (!name_.empty()) display_ = XOpenDisplay(name_.c_str());
    }
    ~VirtualScreen() {
        if (display_) XCloseDisplay(display_);
    }
    Display* display() const { return display_; }
    const std::string& name() const { return name_; }

  private:
    Child server_;
    std::string name_;
    Display* display_ = nullptr;
};

std::string windowName(Display* d, Window w) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(d, w, &name) && name) result = name;
    if (name) XFree(name);
    return result;
}

Window findWindow(Display* d, Window under, const std::string& name) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (windowName(d, children[i]) == name && XGetWindowAttributes(d, children[i], &a) &&
            a.map_state == IsViewable)
            found = children[i];
        else
            found = findWindow(d, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

// A shown top-level window other than the program's own: a message box of the host. There is
// no window manager, so top-level windows are the root's children.
Window otherWindow(Display* d, Window main) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (children[i] != main && XGetWindowAttributes(d, children[i], &a) &&
            a.map_state == IsViewable && a.width > 1 && a.height > 1)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// The program's window and what can be done to it.
class ProgramWindow {
  public:
    ProgramWindow(Display* d, Window w) : d_(d), w_(w) {
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        width_ = a.width, height_ = a.height;
        Window child;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &left_, &top_, &child);
    }
    int width() const { return width_; }
    int height() const { return height_; }

    // A screenshot of the window, as 0xRRGGBB per pixel.
    std::vector<uint32_t> screenshot() const {
        std::vector<uint32_t> pixels;
        XImage* image = XGetImage(d_, w_, 0, 0, static_cast<unsigned>(width_),
                                  static_cast<unsigned>(height_), AllPlanes, ZPixmap);
        if (!image) return pixels;
        pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                pixels[static_cast<size_t>(y * width_ + x)] =
                    static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xffffff;
        XDestroyImage(image);
        return pixels;
    }
    Rgb pixel(int x, int y) const {
        XImage* image = XGetImage(d_, w_, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return {-1, -1, -1};
        unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                static_cast<int>(p & 255)};
    }
    bool savePng(const std::string& path) const {
        std::vector<uint32_t> pixels = screenshot();
        if (pixels.empty()) return false;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width_, height_, 32,
                                                            width_ * 4, SDL_PIXELFORMAT_XRGB8888);
        bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }
    void click(int x, int y) {
        XTestFakeMotionEvent(d_, DefaultScreen(d_), left_ + x, top_ + y, 0);
        XTestFakeButtonEvent(d_, 1, True, 0);
        XFlush(d_);
        std::this_thread::sleep_for(60ms);
        XTestFakeButtonEvent(d_, 1, False, 0);
        XFlush(d_);
    }
    // Keys go to this window (there is no window manager to give it the focus).
    void focus() {
        XSetInputFocus(d_, w_, RevertToPointerRoot, CurrentTime);
        XFlush(d_);
        std::this_thread::sleep_for(60ms);
    }
    void pressKey(KeySym key) {
        KeyCode code = XKeysymToKeycode(d_, key);
        XTestFakeKeyEvent(d_, code, True, 0);
        XFlush(d_);
        std::this_thread::sleep_for(30ms);
        XTestFakeKeyEvent(d_, code, False, 0);
        XFlush(d_);
    }
    // What the window manager's close button does.
    void close() {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w_;
        e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, w_, False, NoEventMask, &e);
        XFlush(d_);
    }

  private:
    Display* d_;
    Window w_;
    int width_ = 0, height_ = 0, left_ = 0, top_ = 0;
};

constexpr int kWidth = 360, kHeight = 640;
constexpr double kUnit = kWidth / 640.0;
constexpr Rgb kCell{37, 203, 146}, kLine{9, 173, 113};

// The board at this size: lines 1 pixel, cells 42 pixels, 343 in all, centred.
constexpr int kLineWidth = 1, kCellSize = 42, kBoardSize = 8 * kCellSize + 7 * kLineWidth;
constexpr double kBoardLeft = kWidth / 2.0 - kBoardSize / 2.0;
constexpr double kBoardTop = kHeight / 2.0 - kBoardSize / 2.0;

// The centre of square (x, y), row 0 at the top, in window pixels.
void cellCentre(int cell, int& px, int& py) {
    const int x = cell % 8, y = cell / 8;
    px = static_cast<int>(kBoardLeft + x * (kCellSize + kLineWidth) + kCellSize / 2.0);
    py = static_cast<int>(kBoardTop + y * (kCellSize + kLineWidth) + kCellSize / 2.0);
}

enum class Square { Empty, Black, White, Mark, Unknown };

struct Screen {
    std::vector<uint32_t> pixels;
    Rgb at(int x, int y) const {
        uint32_t p = pixels[static_cast<size_t>(y * kWidth + x)];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                static_cast<int>(p & 255)};
    }
    // A disc fills the middle of its square; a move mark is a small spot in the line colour.
    Square square(int cell) const {
        int cx, cy;
        cellCentre(cell, cx, cy);
        Rgb c = at(cx, cy);
        int sum = c.r + c.g + c.b;
        if (sum < 200 && !c.near(kLine, 12)) return Square::Black;
        if (sum > 600) return Square::White;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (at(cx + dx, cy + dy).near(kLine, 12)) return Square::Mark;
        return c.near(kCell, 12) ? Square::Empty : Square::Unknown;
    }
    std::vector<int> marks() const {
        std::vector<int> found;
        for (int cell = 0; cell < 64; ++cell)
            if (square(cell) == Square::Mark) found.push_back(cell);
        return found;
    }
    int count(Square s) const {
        int n = 0;
        for (int cell = 0; cell < 64; ++cell) n += square(cell) == s;
        return n;
    }
    // The result dialog's shade darkens the whole window, its top corner too.
    bool shaded() const {
        Rgb c = at(4, 4);
        return c.g < 80 && !c.near(kLine, 12);
    }
};

struct Program {
    Child child;
    Window window = 0;
    void start(const VirtualScreen& screen, const std::string& dataDir, const std::string& home) {
        child.start({REVERSI_PROGRAM, "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                     "--data", dataDir, "--lang", "en"},
                    {"DISPLAY=" + screen.name(), "SDL_AUDIODRIVER=dummy", "HOME=" + home,
                     "XDG_CONFIG_HOME=" + home + "/.config"});
        waitFor(
            [&] {
                return (window = findWindow(screen.display(), DefaultRootWindow(screen.display()),
                                            "Reversi")) != 0;
            },
            10000ms);
    }
};

struct Progress {
    int games, highest, starsOfLevel1;
};

// What a new start of the program would load from the data directory.
Progress savedProgress(const std::string& dataDir) {
    fw::Files::getInstance()->setWritableDir(dataDir);
    GameData::destroyInstance();
    my::UserDefault::destroyInstance();
    GameData* data = GameData::getInstance();
    data->load();
    Progress p{data->getGames(), data->highestLevel, data->getStar(1)};
    GameData::destroyInstance();
    my::UserDefault::destroyInstance();
    return p;
}

TEST(GameWindow, AWholeGameByMouseThenItsProgressSurvivesARestart) {
    alarm(280);  // a hung program or server fails the test instead of stalling the suite
    char pattern[] = "/tmp/reversi-game-XXXXXX";
    const std::string dataDir = mkdtemp(pattern);
    // The program's home, so that the shared picture lands in a pictures folder of our own.
    const std::string home = dataDir + "/home", pictures = home + "/Pictures";
    std::error_code error;
    fs::create_directories(pictures, error);
    VirtualScreen screen;
    ASSERT_NE(screen.display(), nullptr) << "Xvfb did not start";
    Program first;
    first.start(screen, dataDir, home);
    ASSERT_NE(first.window, 0u) << "no window appeared";
    ProgramWindow w(screen.display(), first.window);
    ASSERT_EQ(w.width(), kWidth);
    ASSERT_EQ(w.height(), kHeight);
    auto look = [&] { return Screen{w.screenshot()}; };

    // The title's play button sits 10u above the centre, level 1 at (-220u, +178u).
    ASSERT_TRUE(waitFor([&] { return look().at(4, 4).near(kLine, 3); }, 5000ms));
    std::this_thread::sleep_for(500ms);
    w.click(kWidth / 2, static_cast<int>(kHeight / 2 - 10 * kUnit));
    std::this_thread::sleep_for(800ms);
    w.click(static_cast<int>(kWidth / 2 - 220 * kUnit), static_cast<int>(kHeight / 2 - 178 * kUnit));
    // The first game: the player has black and the four opening marks at once.
    ASSERT_TRUE(waitFor([&] { return look().marks().size() == 4; }, 5000ms))
        << "no opening marks; the screen is in " << dataDir << "/start.png"
        << (w.savePng(dataDir + "/start.png") ? "" : " (not saved)");
    std::this_thread::sleep_for(500ms);  // the fade into the game is over
    Screen opening = look();
    EXPECT_EQ(opening.count(Square::Black), 2);
    EXPECT_EQ(opening.count(Square::White), 2);

    // Each turn: click the first marked square, wait for the marks to go and come back (or
    // for the game to end).
    int moves = 0;
    Screen last = opening, board = opening;
    while (!last.shaded()) {
        std::vector<int> marks = last.marks();
        if (!marks.empty()) {
            int x, y;
            cellCentre(marks.front(), x, y);
            // Right after a pass the marks show a quarter second before the turn begins:
            // a click that came too early is made again.
            bool taken = false;
            for (int attempt = 0; attempt < 5 && !taken; ++attempt) {
                w.click(x, y);
                taken = waitFor([&] { return look().marks().empty(); }, 1000ms);
            }
            ++moves;
            ASSERT_TRUE(taken) << "move " << moves << " was not taken";
        }
        ASSERT_TRUE(waitFor(
            [&] {
                last = look();
                // The final board stands for 0.7 s, turned over after 0.3, before the result.
                if (last.at(4, 4).near(kLine, 3)) board = last;
                return last.shaded() || !last.marks().empty();
            },
            20000ms))
            << "neither a turn nor the result after move " << moves;
        ASSERT_LT(moves, 40);
    }
    EXPECT_GE(moves, 5);
    const int black = board.count(Square::Black), white = board.count(Square::White);
    EXPECT_GT(black + white, 8);
    EXPECT_EQ(board.count(Square::Unknown), 0);

    // Share: the game writes the screenshot into its data directory, the desktop host copies
    // it into the pictures folder and says so in a message box, which Return closes.
    w.click(kWidth / 2, static_cast<int>(kHeight / 2 + 50 * kUnit));
    EXPECT_TRUE(waitFor([&] { return fs::exists(dataDir + "/screenshot.jpg"); }, 5000ms));
    Window told = 0;
    EXPECT_TRUE(waitFor(
        [&] { return (told = otherWindow(screen.display(), first.window)) != 0; }, 5000ms));
    if (told) {
        ProgramWindow box(screen.display(), told);
        std::this_thread::sleep_for(300ms);
        box.focus();
        box.pressKey(XK_Return);
        EXPECT_TRUE(waitFor([&] { return otherWindow(screen.display(), first.window) == 0; },
                            5000ms));
    }
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(pictures, error))
        copies += entry.path().filename().string().rfind("reversi-", 0) == 0;
    EXPECT_EQ(copies, 1);

    w.close();
    ASSERT_EQ(first.child.wait(10000ms), 0);
    Progress saved = savedProgress(dataDir);
    const bool won = black > white;
    EXPECT_EQ(saved.games, 1);
    EXPECT_EQ(saved.highest, won ? 2 : 1) << black << " to " << white;
    EXPECT_EQ(saved.starsOfLevel1 > 0, won);

    // A second start loads it: closing again saves what was loaded, not a fresh start.
    Program second;
    second.start(screen, dataDir, home);
    ASSERT_NE(second.window, 0u);
    ProgramWindow w2(screen.display(), second.window);
    ASSERT_TRUE(waitFor([&] { return Screen{w2.screenshot()}.at(4, 4).near(kLine, 3); }, 5000ms));
    w2.close();
    ASSERT_EQ(second.child.wait(10000ms), 0);
    Progress again = savedProgress(dataDir);
    EXPECT_EQ(again.games, saved.games);
    EXPECT_EQ(again.highest, saved.highest);
    EXPECT_EQ(again.starsOfLevel1, saved.starsOfLevel1);

    fs::remove_all(dataDir, error);
}

}  // namespace
