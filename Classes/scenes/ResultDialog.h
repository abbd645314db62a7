// The end-of-game screen over the final board: a shade, a panel with win, draw or loss, the
// stars of a win, the level (or level-up) line, both disc counts, and the play, share and
// home buttons; below it the recommended-apps button. The choice goes to the callback:
// 0 play (also the back key), 1 share, 2 home. Where the host has no recommended apps, the
// game's message dialog says so over the result, below its heading; so does a host's message
// (what a share did).
#pragma once

#include <functional>
#include <string>

#include "fw/KeyCode.h"
#include "fw/Layer.h"
#include "fw/ListenerSlot.h"
#include "platform/HostDialogDelegate.h"

namespace fw {
class Event;
class Touch;
}  // namespace fw

class Dialog;

class ResultDialog : public fw::Layer, public HostDialogDelegate {
  public:
    using Callback = std::function<void(int choice)>;

    static constexpr int PLAY = 0;
    static constexpr int SHARE = 1;
    static constexpr int HOME = 2;

    static ResultDialog* create(int userIsWhite, int black, int white, int level, bool levelUp,
                                Callback callback);
    bool initWithColor(int userIsWhite, int black, int white, int level, bool levelUp,
                       Callback callback);
    ~ResultDialog() override;

    void fadeIn(float seconds);
    void fadeOut(float seconds);
    void setTouchEnabled(bool enabled);

    bool onTouchBegan(fw::Touch* touch, fw::Event* event);
    void onKeyReleased(fw::KeyCode key, fw::Event* event);
    void onEnter() override;
    void onExit() override;

    bool onRecommendedAppsMissing() override;
    bool onShowMessage(const std::string& title, const std::string& text) override;
    // The message dialog open over the result, or null.
    Dialog* getMessage() const;

  private:
    // Opens the message dialog, closed with OK, unless one is open already: one at a time.
    // It stands below the outcome's heading and a win's stars, which stay in sight.
    bool openMessage(const std::string& heading, const std::string& text);

    Callback callback;
    float messageTop = 0;      // the highest a message's box reaches: under the heading and stars
    fw::ListenerSlot touches;  // swallows every touch while the dialog is up
    fw::ListenerSlot keys;  // heard between onEnter and onExit
};
