// The real program in a real window: started under Xvfb, clicked and pressed through the X
// test extension, looked at through screenshots of its window.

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
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Generous: the waits end as soon as the screen shows the state, and a sanitizer build
// under load draws its first frames slowly.
constexpr auto kScreenWait = 30000ms;
constexpr auto kExitWait = 30000ms;

struct Rgb {
    int r, g, b;
    bool near(Rgb o, int tolerance = 3) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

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
        waitFor(
            [&] {
                return (window = findWindow(screen.display(), DefaultRootWindow(screen.display()),
                                            "Reversi")) != 0;
            },
            10000ms);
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
