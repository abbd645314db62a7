/*
 * Holds one pointer to the current screen and tests it before forwarding, so a missing screen and
 * one that declines both answer false.
 */
#include "platform/HostDialogHelper.h"

HostDialogDelegate* HostDialogHelper::s_screen = nullptr;

void HostDialogHelper::setScreen(HostDialogDelegate* screen) {
    s_screen = screen;
}

void HostDialogHelper::removeScreen(HostDialogDelegate* screen) {
    // After setScreen(A) and setScreen(B), removeScreen(A) leaves B in place.
    if (s_screen == screen) s_screen = nullptr;
}

bool HostDialogHelper::showLeaderboards(const LeaderboardScores& scores) {
    return s_screen && s_screen->onShowLeaderboards(scores);
}

bool HostDialogHelper::askExit() {
    return s_screen && s_screen->onAskExit();
}

bool HostDialogHelper::recommendedAppsMissing() {
    return s_screen && s_screen->onRecommendedAppsMissing();
}

bool HostDialogHelper::showMessage(const std::string& title, const std::string& text) {
    return s_screen && s_screen->onShowMessage(title, text);
}
