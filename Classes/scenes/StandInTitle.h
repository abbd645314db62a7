// A minimal first screen until the real title and level select exist: the title, the highest
// unlocked level and one button that starts a game at that level. Like the title it hands
// the texture key over, loads the game's sprite sheet, and its back key offers leaving the
// app. The game screen's way home and the app's launch lead here.
#pragma once

#include "fw/KeyCode.h"
#include "fw/Layer.h"

namespace fw {
class Event;
class KeyListener;
class Scene;
}  // namespace fw

class StandInTitle : public fw::Layer {
  public:
    static fw::Scene* createScene();
    static StandInTitle* create();
    ~StandInTitle() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(fw::KeyCode key, fw::Event* event);
    // Starts a game at the highest unlocked level.
    void play();

    // Gives the texture archive reader its key and loads "game.plist"; false when the sheet
    // could not be loaded.
    static bool loadSheet();

  private:
    fw::KeyListener* keyListener_ = nullptr;
};
