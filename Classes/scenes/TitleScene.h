// The first screen and the hub the player comes back to: the title, the highest level
// reached, play, leaderboards and recommended apps, the sound switch and the advertisement
// placements. The back key offers leaving the app through the host's exit advertisement.
// A host without dialogs of its own has the title show the leaderboards, the question before
// leaving, the news that there are no recommended apps and its own messages in the game's
// message dialog.
#pragma once

#include <string>

#include "fw/KeyCode.h"
#include "fw/Layer.h"
#include "fw/ListenerSlot.h"
#include "platform/HostDialogDelegate.h"
#include "scenes/Dialog.h"

namespace fw {
class Event;
class Menu;
class Scene;
class ToggleItem;
}  // namespace fw

class TitleScene : public fw::Layer, public HostDialogDelegate {
  public:
    // A new scene whose only child is a new title.
    static fw::Scene* createScene();
    static TitleScene* create();
    ~TitleScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(fw::KeyCode keyCode, fw::Event* event);

    // Hands the texture-archive key over and loads the sheet of every screen's images; false
    // when the sheet cannot be read. The title does this first.
    static bool loadSheet();

    // The sound switch: entry 0 is on, entry 1 off.
    void createIconMenu();
    fw::ToggleItem* getSoundToggle() const { return soundToggle; }

    // Sets the icon advertisements up the first time in a run, then shows or hides them.
    void showIcon();
    static void hideIcon();

    bool onShowLeaderboards(const LeaderboardScores& scores) override;
    bool onAskExit() override;
    bool onRecommendedAppsMissing() override;
    bool onShowMessage(const std::string& title, const std::string& text) override;
    // The message dialog open over the title, or null.
    Dialog* getDialog() const;

  private:
    void onButton(int index);
    // Opens the message dialog unless one is open already: one at a time. It dims the
    // title, and the three buttons fade away under it, so that no edge of one shows beside
    // the box; they come back as it closes.
    void openDialog(const std::string& heading, const std::string& text, int kind,
                    Dialog::Callback callback);
    void closeDialog();
    void fadeButtons(bool shown);

    fw::ToggleItem* soundToggle = nullptr;   // a grandchild, through its menu
    fw::Menu* buttons = nullptr;             // play, leaderboards, recommended apps
    fw::ListenerSlot keys;  // heard between onEnter and onExit
};
