// Passes the host's requests for the game's own dialogs to the screen in front: the one that
// came last, until it goes. Without a screen nothing is shown, and the host is told so.
#pragma once

#include <string>

#include "platform/HostDialogDelegate.h"

class HostDialogHelper {
  public:
    // Not owned. A screen that goes forgets only itself: the next screen may have come first.
    static void setScreen(HostDialogDelegate* screen);
    static void removeScreen(HostDialogDelegate* screen);
    static HostDialogDelegate* getScreen() { return s_screen; }

    static bool showLeaderboards(const LeaderboardScores& scores);
    static bool askExit();
    static bool recommendedAppsMissing();
    static bool showMessage(const std::string& title, const std::string& text);

  private:
    static HostDialogDelegate* s_screen;
};
