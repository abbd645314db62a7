// The app's side of the game service: requests go to the host through GoogleGameKit, and the
// host's events come back here and go on to the listeners, in the order they were added.
#pragma once

#include <string>
#include <vector>

#include "platform/GameKitDelegate.h"

class GameKitHelper : public GameKitDelegate {
  public:
    static GameKitHelper* getInstance();
    static void destoryInstance();

    static void signIn();
    static bool isSignedIn();
    static void leaderboards();
    static void submitLeaderboardLevel(int level);
    static void submitLeaderboardStar(int stars);
    static void submitLeaderboardGames(int games);
    static void resetLeaderboards();
    // The app has no achievements.
    static void reportAchievement(int) {}

    // Keeps a copy of the signed-in player's name (null: no name).
    void onLocalPlayerUserName(const char* name);
    const std::string& getLocalPlayerName() const { return m_localPlayerName; }

    // Listeners are not owned. Adding one twice adds it once; one removed while an event is
    // being delivered hears nothing more of it.
    void addListener(GameKitDelegate* listener);
    void removeListener(GameKitDelegate* listener);

    void onPlayerConnected(const char* participantId) override;
    void onPlayerDisconnected(const char* participantId) override;
    void onStartMatch() override;
    void onReceivedData(const uint8_t* data, int size, const char* participantId) override;
    void onLocalPlayerAuthenticationChanged(bool signedIn) override;
    void onGooglePopupCancel() override;
    void onMatchFound() override;
    void onReceivedInvitations() override;
    void onAchievementsLoaded(std::vector<GameAchievement>* achievements) override;

  private:
    GameKitHelper() = default;
    template <class F>
    void forEachListener(F&& deliver);

    static GameKitHelper* m_spGameKitHelper;
    std::vector<GameKitDelegate*> m_listeners;
    std::string m_localPlayerName;
};
