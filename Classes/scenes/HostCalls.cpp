/*
 * Forwards each call to a static Java method of the app's activity, using callScore() for one
 * integer, callPlain() for no arguments, and its own lookup for the two strings of a share.
 */
#include "scenes/HostCalls.h"

#include <vector>

#include "fw/HostMethods.h"

// "(I)V" means one int and no result. Name and signature must both match the host's method, or the
// call is silently skipped.
void HostCalls::callScore(const char* method, int value) {
    if (const fw::HostMethod* m = fw::HostMethods::find(ACTIVITY, method, "(I)V"))
        (*m)({fw::HostValue(value)});
}

void HostCalls::callPlain(const char* method) {
    if (const fw::HostMethod* m = fw::HostMethods::find(ACTIVITY, method, "()V")) (*m)({});
}

void HostCalls::submitLeaderboardGames(int count) {
    callScore("submitLeaderboardGames", count);
}

void HostCalls::submitLeaderboardLevel(int level) {
    callScore("submitLeaderboardLevel", level);
}

void HostCalls::submitLeaderboardStar(int stars) {
    callScore("submitLeaderboardStar", stars);
}

void HostCalls::tweet(const std::string& text, const std::string& imagePath) {
    if (const fw::HostMethod* m = fw::HostMethods::find(
            ACTIVITY, "openTweetDialog", "(Ljava/lang/String;Ljava/lang/String;)V"))
        (*m)({fw::HostValue(text), fw::HostValue(imagePath)});
}

void HostCalls::showAstrskWallMediation() {
    callPlain("showAstrskWallMediation");
}

void HostCalls::showAidExitAd() {
    callPlain("showAidExitAd");
}
