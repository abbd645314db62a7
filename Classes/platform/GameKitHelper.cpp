/*
 * Requests leave through static methods that need no instance, while events arrive on the single
 * shared object and fan out to its listeners. Since that object is itself a GameKitDelegate, the
 * host side and the listeners share one set of event methods.
 */
#include "platform/GameKitHelper.h"

#include <algorithm>

#include "platform/GoogleGameKit.h"

GameKitHelper* GameKitHelper::m_spGameKitHelper = nullptr;

GameKitHelper* GameKitHelper::getInstance() {
    // Created on first use, and again on the first use after destoryInstance.
    if (!m_spGameKitHelper) m_spGameKitHelper = new GameKitHelper();
    return m_spGameKitHelper;
}

void GameKitHelper::destoryInstance() {
    delete m_spGameKitHelper;
    // Without this reset, getInstance would hand out the deleted object.
    m_spGameKitHelper = nullptr;
}

void GameKitHelper::signIn() {
    GoogleGameKit::signIn();
}

bool GameKitHelper::isSignedIn() {
    return GoogleGameKit::isSignedIn();
}

void GameKitHelper::leaderboards() {
    GoogleGameKit::leaderboards();
}

void GameKitHelper::submitLeaderboardLevel(int level) {
    GoogleGameKit::submitLeaderboardLevel(level);
}

void GameKitHelper::submitLeaderboardStar(int stars) {
    GoogleGameKit::submitLeaderboardStar(stars);
}

void GameKitHelper::submitLeaderboardGames(int games) {
    GoogleGameKit::submitLeaderboardGames(games);
}

void GameKitHelper::resetLeaderboards() {
    GoogleGameKit::resetLeaderboards();
}

void GameKitHelper::onLocalPlayerUserName(const char* name) {
    // Assigning a null pointer to a std::string is undefined, so null becomes an empty name.
    m_localPlayerName = name ? name : "";
}

void GameKitHelper::addListener(GameKitDelegate* listener) {
    // Adding the helper to its own list would make each forwarded event call itself without end.
    if (listener && listener != this &&
        std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void GameKitHelper::removeListener(GameKitDelegate* listener) {
    // Removing a listener that is not in the list, or null, changes nothing.
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
}

// A listener may add or remove listeners while it hears an event: deliver to the list as it
// was, skipping any that have left since.
template <class F>
void GameKitHelper::forEachListener(F&& deliver) {
    // With A, B and C listening, if A removes B and adds D during an event, B is skipped, C still
    // hears it, and D waits for the next one.
    const std::vector<GameKitDelegate*> snapshot = m_listeners;
    for (GameKitDelegate* listener : snapshot)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            deliver(listener);
}

void GameKitHelper::onPlayerConnected(const char* participantId) {
    forEachListener([&](GameKitDelegate* l) { l->onPlayerConnected(participantId); });
}

void GameKitHelper::onPlayerDisconnected(const char* participantId) {
    forEachListener([&](GameKitDelegate* l) { l->onPlayerDisconnected(participantId); });
}

void GameKitHelper::onStartMatch() {
    forEachListener([](GameKitDelegate* l) { l->onStartMatch(); });
}

void GameKitHelper::onReceivedData(const uint8_t* data, int size, const char* participantId) {
    // The data pointer is passed on uncopied, so a listener that needs the bytes later must copy
    // them during the call.
    forEachListener([&](GameKitDelegate* l) { l->onReceivedData(data, size, participantId); });
}

void GameKitHelper::onLocalPlayerAuthenticationChanged(bool signedIn) {
    forEachListener([&](GameKitDelegate* l) { l->onLocalPlayerAuthenticationChanged(signedIn); });
}

void GameKitHelper::onGooglePopupCancel() {
    forEachListener([](GameKitDelegate* l) { l->onGooglePopupCancel(); });
}

void GameKitHelper::onMatchFound() {
    forEachListener([](GameKitDelegate* l) { l->onMatchFound(); });
}

void GameKitHelper::onReceivedInvitations() {
    forEachListener([](GameKitDelegate* l) { l->onReceivedInvitations(); });
}

// Achievements are not passed on: the app has none.
void GameKitHelper::onAchievementsLoaded(std::vector<GameAchievement>*) {}
