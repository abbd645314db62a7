#pragma once

#include "fw/Application.h"

namespace tapscene {

// An application of one scene for testing the desktop host without the game. When the host
// ends it, it saves the number of taps (under "taps") and ends the director, as the game
// saves its progress.
class TapApp : public fw::Application {
  public:
    TapApp();
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace tapscene
