/*
 * Runs programs on a virtual X display and operates them from outside, as a user would.
 * VirtualScreen starts the server through Child and opens a connection, waitForWindow finds a
 * program's window by name, and ProgramWindow takes pictures of it and sends it clicks and keys.
 * Since the programs react in their own time, most results are awaited by polling through waitFor
 * with a limit. Many failures come back as values such as 0, false, -1 or an empty result, so
 * callers must check them.
 */
#include "WindowTesting.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace window_testing {

using namespace std::chrono_literals;

// The tolerance holds for each channel by itself and is inclusive: 10 and 13 are near at tolerance
// 3 but not at 2.
bool Rgb::near(Rgb o, int tolerance) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
           std::abs(b - o.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    // A last look after the time is up catches a change during the final sleep, and means that the
    // condition runs at least once even with a limit of 0. After it has returned true it is not
    // called again, which Child::wait relies on.
    return condition();
}

bool waitUntilStill(const ProgramWindow& w, std::chrono::milliseconds limit) {
    // A frame is drawn every 1/60 s; three equal pictures 50 ms apart span several frames.
    constexpr int STILL_SHOTS = 3;
    auto end = std::chrono::steady_clock::now() + limit;
    std::vector<std::uint32_t> last = w.screenshot();
    // Counts equal pictures in a row, including the latest. The pictures A, A, B, B, B give 1, 2,
    // 1, 2, 3, and the wait ends at the fifth.
    int same = 1;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(50ms);
        std::vector<std::uint32_t> now = w.screenshot();
        same = now == last ? same + 1 : 1;
        if (same >= STILL_SHOTS) return true;
        last = std::move(now);
    }
    return false;
}

bool clickAndSettle(ProgramWindow& w, int x, int y, std::chrono::milliseconds limit) {
    const std::vector<std::uint32_t> before = w.screenshot();
    w.click(x, y);
    // Waits for the first change before waiting for stillness; the picture is still right after
    // the click too, when the program has not reacted yet. A click that changes nothing returns
    // false, and each of the two waits gets the full limit.
    if (!waitFor([&] { return w.screenshot() != before; }, limit)) return false;
    return waitUntilStill(w, limit);
}

Child::~Child() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        // Collects the killed process, which would otherwise stay as a zombie for the rest of the
        // test run.
        waitpid(pid_, nullptr, 0);
    }
}

void Child::start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::string& output) {
    pid_ = fork();
    // Both the parent and a failed fork (-1) return here; only the new process, which sees 0, goes
    // on to exec.
    if (pid_ != 0) return;
    // Goes with the test, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!output.empty()) {
        int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
    }
    // putenv keeps the pointer and does not copy the text. That works because the strings in env
    // live until exec replaces the process.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only if the program could not be started; 127 is what shells report for that. _exit
    // skips the exit handlers and buffered output copied from the test process.
    _exit(127);
}

int Child::wait(std::chrono::milliseconds limit) {
    int status = 0;
    bool done = waitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
    // On a timeout pid_ is kept, so the program can still be waited for or killed, and the
    // destructor still ends it.
    if (!done) return -1;
    // Once collected, the process id may be given to another process, so it is forgotten here to
    // keep a later kill from hitting a stranger.
    pid_ = -1;
    // An exit code is returned as it is, a death by signal as 128 plus its number: SIGKILL (9)
    // gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int Child::kill(int signal) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    int status = 0;
    // Waits without a limit, so the signal has to be one that ends the program. If the program had
    // already ended by itself, this returns its own status.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

// Windows come and go while the tree is searched: an X error is an answer, not a reason for
// Xlib to end the test process.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

std::string windowName(Display* d, Window w) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(d, w, &name) && name) result = name;
    if (name) XFree(name);
    return result;
}

}  // namespace

VirtualScreen::VirtualScreen(int width, int height) {
    XSetErrorHandler(ignoreXErrors);
    // The server writes its display number to the pipe's write end, which it inherits.
    int fds[2];
    if (pipe(fds) != 0) return;
    server_.start(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
         std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
        {});
    // The server holds its own copy of the write end. With the test's copy closed, a server that
    // dies early shows up as end of file and not as a 10-second wait.
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    // The limit of 10 s applies to each character. A server that writes "99" and a line end gives
    // the display name ":99".
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
    if (!name_.empty()) display_ = XOpenDisplay(name_.c_str());
}

VirtualScreen::~VirtualScreen() {
    // Must happen while the server still runs: members are destroyed after this body, and server_
    // takes the server down with it. Xlib ends the process when a connection breaks under it.
    if (display_) XCloseDisplay(display_);
}

// Searches depth first and returns the first visible window of that name, or 0. A window that has
// the name but is not visible yet is passed over, though its children are still searched.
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

Window waitForWindow(const VirtualScreen& screen, const std::string& name,
                     std::chrono::milliseconds limit) {
    Window found = 0;
    waitFor(
        [&] {
            // The assignment inside the condition keeps the window id for the return below; it
            // stays 0 when the time runs out.
            return (found = findWindow(screen.display(), DefaultRootWindow(screen.display()),
                                       name)) != 0;
        },
        limit);
    return found;
}

// There is no window manager, so top-level windows are the root's children.
Window otherWindow(Display* d, Window main) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        // Unmapped windows and those only one pixel wide or high do not count as something the
        // user could see.
        if (children[i] != main && XGetWindowAttributes(d, children[i], &a) &&
            a.map_state == IsViewable && a.width > 1 && a.height > 1)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// Asks for the clipboard as another program would. The result is empty if the owner refuses,
// nothing answers within the limit, or the answer is not 8-bit data.
std::optional<std::string> requestClipboardText(const VirtualScreen& screen,
                                                std::chrono::milliseconds limit) {
    // A connection of its own: the test's is not another client.
    Display* d = XOpenDisplay(screen.name().c_str());
    if (!d) return std::nullopt;
    Window asker = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(d, "WINDOW_TESTING_PASTE", False);
    // The owner stores the text in the named property of asker and then reports with
    // SelectionNotify. If the clipboard has no owner, the server itself answers with no property.
    XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "UTF8_STRING", False),
                      property, asker, CurrentTime);
    XFlush(d);
    std::optional<std::string> text;
    bool answered = false;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!answered) {
        // Events that Xlib has already read sit in its own queue, where poll on the socket cannot
        // see them, so the queue is emptied before each wait.
        while (!answered && XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != SelectionNotify || e.xselection.requestor != asker) continue;
            answered = true;
            if (e.xselection.property == None) break;  // the owner refused
            Atom type;
            int format;
            unsigned long count, left;
            unsigned char* data = nullptr;
            // The length counts units of 4 bytes, so 1 << 16 allows up to 262144 bytes.
            if (XGetWindowProperty(d, asker, property, 0, 1 << 16, True, AnyPropertyType, &type,
                                   &format, &count, &left, &data) == Success &&
                data && format == 8)
                text = std::string(reinterpret_cast<char*>(data), count);
            if (data) XFree(data);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (answered || wait.count() <= 0) break;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long long>(wait.count(), 50)));
    }
    XDestroyWindow(d, asker);
    XCloseDisplay(d);
    return text;
}

ProgramWindow::ProgramWindow(Display* d, Window w) : d_(d), w_(w) {
    XWindowAttributes a;
    XGetWindowAttributes(d, w, &a);
    width_ = a.width, height_ = a.height;
    Window child;
    // The window's top left corner in screen coordinates, which click adds to its own. It is read
    // once, so a window that moves afterwards needs a new ProgramWindow.
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &left_, &top_, &child);
}

// Rows from top to bottom, each pixel as 0xRRGGBB: in a window 100 wide, (3, 2) is at index 203.
// The result is empty if the server gives no image, for example because the window is gone.
std::vector<std::uint32_t> ProgramWindow::screenshot() const {
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(d_, w_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            pixels[static_cast<size_t>(y * width_ + x)] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffff;
    XDestroyImage(image);
    return pixels;
}

Rgb ProgramWindow::pixel(int x, int y) const {
    XImage* image = XGetImage(d_, w_, x, y, 1, 1, AllPlanes, ZPixmap);
    // No real channel is negative, so this cannot be mistaken for a colour on the screen.
    if (!image) return {-1, -1, -1};
    unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // For example 0x09AD71 splits into 9, 173 and 113.
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
            static_cast<int>(p & 255)};
}

bool ProgramWindow::savePng(const std::string& path) const {
    std::vector<std::uint32_t> pixels = screenshot();
    if (pixels.empty()) return false;
    // The surface borrows the memory of pixels and does not copy it, so the vector has to outlive
    // the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_XRGB8888);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool ProgramWindow::resize(int width, int height) {
    XResizeWindow(d_, w_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(d_, False);
    // Waits until the server reports the new size. The program may redraw later than that, so a
    // picture needs a wait of its own.
    bool done = waitFor(
        [&] {
            XWindowAttributes a;
            return XGetWindowAttributes(d_, w_, &a) && a.width == width && a.height == height;
        },
        std::chrono::milliseconds(5000));
    width_ = width, height_ = height;
    return done;
}

void ProgramWindow::click(int x, int y) {
    XTestFakeMotionEvent(d_, DefaultScreen(d_), left_ + x, top_ + y, 0);
    XTestFakeButtonEvent(d_, 1, True, 0);
    XFlush(d_);
    // Holds the button for several frames, so that the program gets the press and the release at
    // different times, as from a real hand.
    std::this_thread::sleep_for(60ms);
    XTestFakeButtonEvent(d_, 1, False, 0);
    XFlush(d_);
}

// Needed before pressKey: simulated keys go to the window with the input focus, and no window
// manager is there to assign it.
void ProgramWindow::focus() {
    XSetInputFocus(d_, w_, RevertToPointerRoot, CurrentTime);
    XFlush(d_);
    std::this_thread::sleep_for(60ms);
}

void ProgramWindow::pressKey(KeySym key) {
    // Only the key itself is pressed and no modifier, so the symbol of a capital letter types the
    // small one.
    KeyCode code = XKeysymToKeycode(d_, key);
    XTestFakeKeyEvent(d_, code, True, 0);
    XFlush(d_);
    std::this_thread::sleep_for(30ms);
    XTestFakeKeyEvent(d_, code, False, 0);
    XFlush(d_);
}

// Sends the message a window manager sends when the user clicks the close button. The window is
// not destroyed from here; the program decides how to shut down, and its exit has to be awaited
// separately.
void ProgramWindow::close() {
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

}  // namespace window_testing
