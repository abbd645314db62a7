/*
 * Default answers for a screen's dialog requests: each returns false, so a screen overrides only
 * the dialogs it shows.
 */
#include "platform/HostDialogDelegate.h"

HostDialogDelegate::~HostDialogDelegate() = default;

bool HostDialogDelegate::onShowLeaderboards(const LeaderboardScores&) {
    return false;
}

bool HostDialogDelegate::onAskExit() {
    return false;
}

bool HostDialogDelegate::onRecommendedAppsMissing() {
    return false;
}

bool HostDialogDelegate::onShowMessage(const std::string&, const std::string&) {
    return false;
}
