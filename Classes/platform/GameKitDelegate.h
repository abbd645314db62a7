// Listener of the game service's events. Every operation does nothing unless overridden.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/GameAchievement.h"

class GameKitDelegate {
  public:
    virtual ~GameKitDelegate();

    virtual void onPlayerConnected(const char* participantId);
    virtual void onPlayerDisconnected(const char* participantId);
    virtual void onStartMatch();
    // The bytes are valid only during the call.
    virtual void onReceivedData(const uint8_t* data, int size, const char* participantId);
    virtual void onLocalPlayerAuthenticationChanged(bool signedIn);
    virtual void onGooglePopupCancel();
    virtual void onMatchFound();
    virtual void onReceivedInvitations();
    virtual void onAchievementsLoaded(std::vector<GameAchievement>* achievements);
};
