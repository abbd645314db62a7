// The native functions the host calls, named by the JNI rule for the host class that declares
// them, with small C types of our own for the host's texts and byte arrays. The host may call
// them on its own thread; they dispatch at once, without locking.
#pragma once

#include <cstddef>
#include <cstdint>

#define REVERSI_NATIVE_EXPORT __attribute__((visibility("default")))

extern "C" {

// A text as the host hands it over: UTF-8 bytes, length counted without any terminator. A
// null text, or null bytes, reads as empty.
struct HostString {
    const char* utf8;
    size_t length;
};

// A byte array as the host hands it over; valid only during the call.
struct HostByteArray {
    const uint8_t* bytes;
    int32_t length;
};

// The app's activity.
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_AppActivity_nativeEnd(void);
// A host without dialogs of its own has the screen in front show these in the game's own;
// false when no screen showed anything. A score below 0 is a board without one.
REVERSI_NATIVE_EXPORT bool Java_jp_velrune_dralkin_AppActivity_nativeShowLeaderboards(
    int32_t level, int32_t stars, int32_t games);
REVERSI_NATIVE_EXPORT bool Java_jp_velrune_dralkin_AppActivity_nativeAskExit(void);
REVERSI_NATIVE_EXPORT bool Java_jp_velrune_dralkin_AppActivity_nativeRecommendedAppsMissing(void);
// A message of the host's, a title and its text, in the device's language.
REVERSI_NATIVE_EXPORT bool Java_jp_velrune_dralkin_AppActivity_nativeShowMessage(
    const HostString* title, const HostString* text);

// The game-services class.
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_GameHelper_nativeSucceedSignIn(
    const HostString* name);
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_GameHelper_nativeSucceedSignOut(void);
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_GameHelper_nativePopupCanceled(void);
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_GameHelper_nativeMatchFound(void);
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_GameHelper_nativeReceiveInvite(void);
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_GameHelper_nativeStartMatch(void);
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_GameHelper_nativePlayerConnected(
    const HostString* participantId);
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_GameHelper_nativePlayerDisconnected(
    const HostString* participantId);
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_GameHelper_nativeReceiveData(
    const HostByteArray* data, const HostString* participantId);
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_GameHelper_nativeInvitationReceived(void);
REVERSI_NATIVE_EXPORT void Java_jp_velrune_dralkin_GameHelper_nativeRivalDisconnected(void);

// The framework's activity. A time of 0 or below means the host has none.
REVERSI_NATIVE_EXPORT void Java_jp_velrune_fw_FrameworkActivity_nativeOnServerTime(int32_t time);

}  // extern "C"
