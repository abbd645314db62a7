#pragma once

#include "fw/Application.h"

namespace host {

// The application the desktop program runs with the test scene. When the host ends it, it
// saves the number of taps (under "demo_taps") and ends the director, as the game saves its
// progress.
class DemoApp : public fw::Application {
  public:
    DemoApp();
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace host
