// The small modal message box of the game screen: a line of text and none, one or two
// buttons. A line wider than the window breaks after a space or slash, or is set smaller; a
// tall text makes the box taller. While open it swallows every touch and the back key presses
// its cancelling button. The owner hears the answer through the callback and closes the
// dialog itself.
//
// Kinds: 0 no buttons; 1 no buttons, the end of any touch answers 0; 2 "yes" (0) and
// "no" (1); 3 "ok" (0); 4 "ok" (0), and the end of any touch answers 0 too. Return presses
// the first button (yes or ok), as on a desktop.
//
// A host's dialogs (the leaderboards, its messages) may have a heading over the text, and a
// dialog over a screen that does not dim itself (the title) may dim the whole window.
#pragma once

#include <functional>
#include <string>

#include "fw/KeyCode.h"
#include "fw/Layer.h"
#include "fw/ListenerSlot.h"

namespace fw {
class Event;
class Label;
class MenuItem;
class NineSliceSprite;
class Touch;
}  // namespace fw

class Dialog : public fw::Layer {
  public:
    using Callback = std::function<void(int code)>;

    static constexpr int TAG = 10;         // an open dialog in its owner
    static constexpr int CLOSING_TAG = -1;  // a dialog fading out
    static constexpr int Z_ORDER = 1000;
    static constexpr int BOX_TAG = 10;
    static constexpr int LABEL_TAG = 11;
    static constexpr int MENU_TAG = 12;
    static constexpr int HEADING_TAG = 13;
    static constexpr int SHADE_TAG = 14;

    static Dialog* create(const std::string& text, int kind, Callback callback, float fontSize);
    // The heading stands over the text, larger and in ink, with room between them; the
    // text's lines (a list under it) stand further apart than a plain message's.
    static Dialog* createWithHeading(const std::string& heading, const std::string& text, int kind,
                                     Callback callback, float fontSize);
    bool initWithString(const std::string& text, int kind, Callback callback, float fontSize);

    // Dims everything behind the dialog, a wide window's bars too, as the result screen does;
    // the shade fades with the dialog. The dialog must sit at the window centre.
    void shadeWindow();

    void fadeIn(float seconds);
    // Disables the buttons at once and removes the dialog at the end.
    void fadeOut(float seconds);
    void setTouchEnabled(bool enabled);

    bool onTouchBegan(fw::Touch* touch, fw::Event* event);
    void onTouchEnded(fw::Touch* touch, fw::Event* event);
    void onKeyReleased(fw::KeyCode key, fw::Event* event);
    void onEnter() override;
    void onExit() override;

    int getKind() const { return kind; }
    fw::MenuItem* getButton(int i) const { return buttons[i]; }

    // The pieces of the game's dialog buttons, shared with the result screen.
    // A button at position answering code through *callback, which is read at the press, so
    // the callback's owner must outlive the button.
    static fw::MenuItem* createButton(fw::Node* normal, fw::Node* pressed, fw::Vec2 position,
                                      const Callback* callback, int code);
    // The rounded box of the art for the given corner size; null without the art.
    static fw::NineSliceSprite* createBox(float corner, fw::Size size, fw::Rgb tint);
    // While enabled, a swallowing listener in slot for owner: began claims touches, so
    // nothing behind a claimed one hears it; ended (if any) hears their ends.
    static void swallowTouches(fw::ListenerSlot& slot, fw::Node* owner, bool enabled,
                               std::function<bool(fw::Touch*, fw::Event*)> began,
                               std::function<void(fw::Touch*, fw::Event*)> ended = nullptr);
    // A caption centred on position.
    static fw::Label* createLabel(const std::string& text, float fontSize, fw::Rgb color,
                                  fw::Vec2 position);

  private:
    int kind = 0;
    std::string heading;  // none when empty
    Callback callback;
    fw::MenuItem* buttons[2] = {nullptr, nullptr};
    fw::ListenerSlot touches;  // swallows every touch while the dialog is up
    fw::ListenerSlot keys;  // heard between onEnter and onExit
};
