// A screen that shows, in the game's own dialogs, what a host without dialogs of its own
// (the desktop) would otherwise show: the leaderboards, the question before leaving, the
// news that there are no recommended apps and any message of the host's (what a share did).
// Each operation answers whether it showed something; the defaults show nothing.
#pragma once

#include <optional>
#include <string>

// The best values of the local leaderboards; nothing for a board without a score.
struct LeaderboardScores {
    std::optional<int> level, stars, games;
};

class HostDialogDelegate {
  public:
    virtual ~HostDialogDelegate();

    virtual bool onShowLeaderboards(const LeaderboardScores& scores);
    // Yes ends the app as the host's end does.
    virtual bool onAskExit();
    virtual bool onRecommendedAppsMissing();
    // The host's own words, already in the device's language, closed with OK.
    virtual bool onShowMessage(const std::string& title, const std::string& text);
};
