/*
 * Entry points through which the host reports events to the app. Each converts the host's C types
 * to C++ values and passes them at once to a shared helper: dialogs to HostDialogHelper,
 * game-service events to GameKitHelper and the server time to NetworkHelper. Ending the app
 * instead saves the progress and stops the director.
 */
#include "platform/NativeCallbacks.h"

#include <cstring>
#include <optional>
#include <string>

#include "data/GameData.h"
#include "fw/Director.h"
#include "fw/Log.h"
#include "platform/GameKitHelper.h"
#include "platform/HostDialogHelper.h"
#include "platform/NetworkHelper.h"

namespace {

// Listeners get NUL-terminated text: stop at an embedded NUL rather than hand on a text that
// says less than it holds.
std::string readText(const HostString* text) {
    if (!text || !text->utf8) return {};
    // The search is bounded by length because the host promises no terminator. For the five bytes
    // "ab\0cd" the NUL is at index 2, so the result is "ab".
    const void* nul = std::memchr(text->utf8, '\0', text->length);
    size_t length =
        nul ? static_cast<size_t>(static_cast<const char*>(nul) - text->utf8) : text->length;
    return std::string(text->utf8, length);
}

// Zero is a real score; only a negative value, such as -1, means the board has none.
std::optional<int> score(int32_t value) {
    if (value < 0) return std::nullopt;
    return value;
}

}  // namespace

extern "C" {

void Java_jp_velrune_dralkin_AppActivity_nativeEnd(void) {
    // The end is the last chance to keep the progress; if writing fails the previous save
    // stays on disk, and the player should hear of it in the log.
    if (!GameData::getInstance()->save())
        fw::logTagged(fw::LogPriority::Error, "platform", "the progress could not be saved");
    // Runs even when saving failed, so a write error cannot keep the app from ending.
    fw::Director::getInstance()->end();
}

bool Java_jp_velrune_dralkin_AppActivity_nativeShowLeaderboards(int32_t level, int32_t stars,
                                                                int32_t games) {
    // The braces fill LeaderboardScores by position, so the order must stay level, stars, games.
    return HostDialogHelper::showLeaderboards({score(level), score(stars), score(games)});
}

bool Java_jp_velrune_dralkin_AppActivity_nativeAskExit(void) {
    return HostDialogHelper::askExit();
}

bool Java_jp_velrune_dralkin_AppActivity_nativeRecommendedAppsMissing(void) {
    return HostDialogHelper::recommendedAppsMissing();
}

bool Java_jp_velrune_dralkin_AppActivity_nativeShowMessage(const HostString* title,
                                                           const HostString* text) {
    return HostDialogHelper::showMessage(readText(title), readText(text));
}

void Java_jp_velrune_dralkin_GameHelper_nativeSucceedSignIn(const HostString* name) {
    GameKitHelper* helper = GameKitHelper::getInstance();
    // The name is stored before the sign-in event goes out, so a listener that asks for it during
    // the event gets the new player's name.
    helper->onLocalPlayerUserName(readText(name).c_str());
    helper->onLocalPlayerAuthenticationChanged(true);
}

void Java_jp_velrune_dralkin_GameHelper_nativeSucceedSignOut(void) {
    GameKitHelper::getInstance()->onLocalPlayerAuthenticationChanged(false);
}

void Java_jp_velrune_dralkin_GameHelper_nativePopupCanceled(void) {
    GameKitHelper::getInstance()->onGooglePopupCancel();
}

void Java_jp_velrune_dralkin_GameHelper_nativeMatchFound(void) {
    GameKitHelper::getInstance()->onMatchFound();
}

void Java_jp_velrune_dralkin_GameHelper_nativeReceiveInvite(void) {
    GameKitHelper::getInstance()->onReceivedInvitations();
}

void Java_jp_velrune_dralkin_GameHelper_nativeStartMatch(void) {
    GameKitHelper::getInstance()->onStartMatch();
}

void Java_jp_velrune_dralkin_GameHelper_nativePlayerConnected(const HostString* participantId) {
    // The temporary string lives until the call returns, so listeners must copy the id if they
    // want to keep it.
    GameKitHelper::getInstance()->onPlayerConnected(readText(participantId).c_str());
}

void Java_jp_velrune_dralkin_GameHelper_nativePlayerDisconnected(const HostString* participantId) {
    GameKitHelper::getInstance()->onPlayerDisconnected(readText(participantId).c_str());
}

void Java_jp_velrune_dralkin_GameHelper_nativeReceiveData(const HostByteArray* data,
                                                          const HostString* participantId) {
    // A null array, null bytes or a length of 0 or below all become a null pointer with size 0, so
    // listeners never get a negative size.
    bool empty = !data || !data->bytes || data->length <= 0;
    GameKitHelper::getInstance()->onReceivedData(
        empty ? nullptr : data->bytes, empty ? 0 : data->length, readText(participantId).c_str());
}

void Java_jp_velrune_dralkin_GameHelper_nativeInvitationReceived(void) {}

void Java_jp_velrune_dralkin_GameHelper_nativeRivalDisconnected(void) {}

void Java_jp_velrune_fw_FrameworkActivity_nativeOnServerTime(int32_t time) {
    // The time is passed on even when it is not valid: 0 arrives as ok false with time 0, so
    // listeners must check ok first.
    NetworkHelper::getInstance()->onReceiveServerTime(time > 0, time);
}

}  // extern "C"
