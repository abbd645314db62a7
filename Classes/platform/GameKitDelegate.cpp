/*
 * Gives every event an empty body, so that a listener overrides only those it needs. Unnamed
 * parameters mark the arguments as deliberately ignored and avoid unused-parameter warnings.
 */
#include "platform/GameKitDelegate.h"

GameKitDelegate::~GameKitDelegate() = default;

void GameKitDelegate::onPlayerConnected(const char*) {}
void GameKitDelegate::onPlayerDisconnected(const char*) {}
void GameKitDelegate::onStartMatch() {}
void GameKitDelegate::onReceivedData(const uint8_t*, int, const char*) {}
void GameKitDelegate::onLocalPlayerAuthenticationChanged(bool) {}
void GameKitDelegate::onGooglePopupCancel() {}
void GameKitDelegate::onMatchFound() {}
void GameKitDelegate::onReceivedInvitations() {}
void GameKitDelegate::onAchievementsLoaded(std::vector<GameAchievement>*) {}
