// The real program in a real window, for tests: an X server of our own (Xvfb), child
// processes that go with the test, and the program's window found, looked at and driven
// through the X test extension.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>

namespace window_testing {

struct Rgb {
    int r, g, b;
    bool near(Rgb o, int tolerance = 3) const;
};
std::ostream& operator<<(std::ostream& os, Rgb c);

// Polls `condition` every 20 ms until it holds or `limit` has passed; its last answer.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// A child process, killed if the test does not wait for it.
class Child {
  public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();
    // Runs args[0] from the path with `env` ("NAME=value") added to ours; its standard output
    // and error go to `output` when one is given.
    void start(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& output = {});
    // The exit status, or -1 when it did not exit in time.
    int wait(std::chrono::milliseconds limit);
    // Kills it at once, as the system does to an app, and returns the status (128 + signal).
    int kill(int signal);

  private:
    pid_t pid_ = -1;
};

// An X server of our own, on a free display it picks itself.
class VirtualScreen {
  public:
    explicit VirtualScreen(int width = 1280, int height = 1024);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;
    Display* display() const { return display_; }
    const std::string& name() const { return name_; }

  private:
    Child server_;
    std::string name_;
    Display* display_ = nullptr;
};

// A shown window of that name anywhere under `under`, or 0.
Window findWindow(Display* d, Window under, const std::string& name);
// Waits up to `limit` for a shown window of that name on the screen; 0 if none came.
Window waitForWindow(const VirtualScreen& screen, const std::string& name,
                     std::chrono::milliseconds limit);
// A shown top-level window other than `main` (a window of another program, or a second one
// of the program's), or 0.
Window otherWindow(Display* d, Window main);

// What another X client on the screen gets when it asks for the clipboard's text, as
// clipboard managers do; nothing when no owner answered within `limit`. Its asking window is
// gone at the end either way, as that of a client that gave up is.
std::optional<std::string> requestClipboardText(const VirtualScreen& screen,
                                                std::chrono::milliseconds limit);

// The program's window and what can be done to it.
class ProgramWindow {
  public:
    ProgramWindow(Display* d, Window w);
    int width() const { return width_; }
    int height() const { return height_; }
    // Where the window is on the screen.
    int left() const { return left_; }
    int top() const { return top_; }
    // Resized through the X server, as a window manager resizes it; false when the server did
    // not get there.
    bool resize(int width, int height);

    // A screenshot of the window, as 0xRRGGBB per pixel, row by row.
    std::vector<std::uint32_t> screenshot() const;
    Rgb pixel(int x, int y) const;
    bool savePng(const std::string& path) const;
    void click(int x, int y);
    // Keys go to this window (there is no window manager to give it the focus).
    void focus();
    void pressKey(KeySym key);
    // What the window manager's close button does.
    void close();

  private:
    Display* d_;
    Window w_;
    int width_ = 0, height_ = 0, left_ = 0, top_ = 0;
};

// Waits until the window's picture stops changing (the same over several frames), so that a
// fade, during which input is held back, is over; false when it still moves after `limit`.
bool waitUntilStill(const ProgramWindow& w, std::chrono::milliseconds limit);
// Clicks and waits for the picture to change and then to settle: true when it changed.
bool clickAndSettle(ProgramWindow& w, int x, int y, std::chrono::milliseconds limit);

}  // namespace window_testing
