// The host's static methods the play screens call: leaderboard submissions, sharing, the
// recommended-apps wall and the exit offer. Each is looked up by class path, name and
// signature in the framework's host-method registry; when the host does not offer it,
// nothing is called.
#pragma once

#include <string>

class HostCalls {
  public:
    static constexpr const char* ACTIVITY = "jp/velrune/dralkin/AppActivity";

    static void submitLeaderboardGames(int count);
    static void submitLeaderboardLevel(int level);
    static void submitLeaderboardStar(int stars);
    // The share dialog with the text and the picture file.
    static void tweet(const std::string& text, const std::string& imagePath);
    static void showAstrskWallMediation();
    // The exit offer; the host ends the app if the player accepts.
    static void showAidExitAd();

  private:
    static void callScore(const char* method, int value);
    static void callPlain(const char* method);
};
