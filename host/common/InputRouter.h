// Passes SDL's input on to the app as a phone's would come: the mouse is one finger (id 0)
// and touches are fingers of their own, the keys the app knows are its keys, and a lost focus
// or a trip to the background cancels every touch, so no press stays down.
#pragma once

#include <SDL_events.h>
#include <SDL_keycode.h>

#include <optional>

#include "fw/Application.h"
#include "fw/KeyCode.h"

namespace fw {
class View;
}

namespace host {

class InputRouter {
  public:
    InputRouter(fw::Application& app, fw::View& view);

    // Every event but the quit, which each host answers its own way. What reaches the app
    // or the window asks the director for a redraw; a hovering mouse does not.
    void handle(const SDL_Event& event);
    // Sends the app to the background or brings it back, once each way.
    void setBackground(bool background);

    // The app's key for a desktop key, or none for keys the app does not know.
    static std::optional<fw::KeyCode> keyFor(SDL_Keycode key);

  private:
    bool reachesApp(const SDL_Event& event) const;
    void toFrame(int x, int y, float& fx, float& fy) const;
    void key(const SDL_KeyboardEvent& event);
    void window(const SDL_WindowEvent& event);
    void cancelTouches();

    fw::Application& app_;
    fw::View& view_;
    bool mouseDown_ = false;
    bool background_ = false;
};

}  // namespace host
