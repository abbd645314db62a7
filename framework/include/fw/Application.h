#pragma once

#include <functional>
#include <string>

namespace fw {

// Bits of the rendering surface an app asks for before the view is made.
struct SurfaceAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

// The app object the host drives: it is asked for the surface attributes, told when
// launching has finished, and told when the app goes to the background and comes back.
// There is one at a time.
class Application {
  public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    static void setSurfaceAttributes(const SurfaceAttributes& attrs);
    static SurfaceAttributes getSurfaceAttributes();

    void setPackageName(const std::string& name) { packageName_ = name; }
    const std::string& getPackageName() const { return packageName_; }

    // What the host does when it ends the app (the desktop: closing the window). The app
    // installs its own handler, which saves and ends the director; without one the
    // director is simply ended.
    void setHostEndHandler(std::function<void()> handler) { hostEnd_ = std::move(handler); }
    void hostEnd();

  private:
    std::function<void()> hostEnd_;
    std::string packageName_ = "reversi";
};

// The app's native start hook, defined by the app: the host calls it once when it starts,
// before any window exists, and takes ownership of the application object it returns.
Application* nativeStart();

}  // namespace fw
