/*
 * Forwards each game-service request to a static method of the host's activity, looked up by name
 * and signature through HostBridge. No state is kept here, and without a matching host method a
 * request does nothing.
 */
#include "platform/GoogleGameKit.h"

#include <cstdint>
#include <vector>

#include "platform/HostBridge.h"

namespace {

// The signature is part of the lookup key, so it must match the host's registration exactly, and
// the arguments must follow its order and types.
void callActivity(const char* name, const char* signature = HostBridge::kVoid,
                  std::vector<HostValue> arguments = {}) {
    HostBridge::callVoid(HostBridge::kActivityClass, name, signature, std::move(arguments));
}

}  // namespace

void GoogleGameKit::signIn() {
    callActivity("loginGoogle");
}

void GoogleGameKit::signOut() {
    callActivity("logoutGoogle");
}

// A missing method or a non-boolean answer also reads as signed out.
bool GoogleGameKit::isSignedIn() {
    return HostBridge::callBoolean(HostBridge::kActivityClass, "isSignedInGoogle");
}

void GoogleGameKit::leaderboards() {
    callActivity("showGoogleLeaderboards");
}

void GoogleGameKit::achievement() {
    callActivity("showGoogleAchievement");
}

void GoogleGameKit::submitLeaderboardLevel(int level) {
    callActivity("submitLeaderboardLevel", HostBridge::kInt, {level});
}

void GoogleGameKit::submitLeaderboardStar(int stars) {
    callActivity("submitLeaderboardStar", HostBridge::kInt, {stars});
}

void GoogleGameKit::submitLeaderboardGames(int games) {
    callActivity("submitLeaderboardGames", HostBridge::kInt, {games});
}

void GoogleGameKit::resetLeaderboards() {
    callActivity("resetLeaderboards");
}

void GoogleGameKit::invitePlayers(int minPlayers, int maxPlayers, int /*variant*/) {
    callActivity("inviteGooglePlayers", "(II)V", {minPlayers, maxPlayers});
}

void GoogleGameKit::sendMessage(const void* data, int size, bool reliable) {
    // Reading size bytes from nowhere, or a negative number of them, would be a crash.
    if (size < 0 || (size > 0 && !data)) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The argument list owns its bytes, so the caller's buffer need not outlive the call. Size 0
    // with null data passes the check above and gives an empty array.
    std::vector<uint8_t> copy(bytes, bytes + size);
    // The signature means a byte array, an int and a boolean, returning nothing.
    callActivity("sendRealTimeMessage", "([BIZ)V", {std::move(copy), size, reliable});
}

void GoogleGameKit::showInvitation() {
    callActivity("showInvitationInbox");
}

void GoogleGameKit::leaveRoom() {
    callActivity("leaveRoom");
}

void GoogleGameKit::declineInvitation() {
    callActivity("declineInvitation");
}
