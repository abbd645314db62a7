// The choice of the computer's level: four pages of 25 levels in a page view, a home button,
// and the back key home.
#pragma once

#include "fw/KeyCode.h"
#include "fw/Layer.h"
#include "fw/ListenerSlot.h"

namespace fw {
class Event;
class Scene;
}  // namespace fw

class PageView;

class LevelSelectScene : public fw::Layer {
  public:
    // A new scene whose only child is a new level select.
    static fw::Scene* createScene();
    static LevelSelectScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(fw::KeyCode keyCode, fw::Event* event);

    PageView* getPageView() const { return pageView; }

  private:
    // Starts the game at the level, unless the tap was part of a slide.
    void selectLevel(int level);
    void goHome();

    PageView* pageView = nullptr;            // a child
    fw::ListenerSlot keys;  // heard between onEnter and onExit
};
