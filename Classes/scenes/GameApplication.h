// The application object the framework drives: it configures the director, loads the saved
// progress, applies the sound switch, preloads the effects and shows the title; going to the
// background saves the progress (the host's nativeEnd saves it too), and so does every frame
// that changed it.
#pragma once

#include "fw/Application.h"

class GameApplication : public fw::Application {
  public:
    GameApplication();
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Hands the engine the framework's file access and debug log; before the first game.
    static void attachEngine();

  private:
    static void watchProgress();
};
