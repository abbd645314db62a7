/*
 * Builds the table of host methods on the first call and hands out the same constant vector from
 * then on. RecordingHost walks it once to register its methods and again to remove them, so both
 * walks see the same keys. Rows must agree letter for letter with the strings passed to
 * HostBridge, which looks methods up by all three.
 */
#include "platform/HostCatalog.h"

#include "platform/HostBridge.h"
#include "platform/NendIconCalls.h"

const std::vector<HostMethodName>& HostCatalog::all() {
    // The lambda lets a const static be filled by a loop; the language runs it once, even when
    // threads arrive together.
    static const std::vector<HostMethodName> methods = [] {
        const std::string activity = HostBridge::kActivityClass;
        const std::string v = HostBridge::kVoid;
        // Signatures use JNI notation, parameters first and result last: ([BIZ)V takes a byte
        // array, an int and a boolean and returns nothing. A new bridge call needs a row here, or
        // RecordingHost neither offers nor records it.
        std::vector<HostMethodName> m = {
            {activity, "openTweetDialog", HostBridge::kTwoTexts},
            {activity, "loginGoogle", v},
            {activity, "logoutGoogle", v},
            {activity, "isSignedInGoogle", HostBridge::kBoolean},
            {activity, "showGoogleLeaderboards", v},
            {activity, "showGoogleAchievement", v},
            {activity, "submitLeaderboardLevel", HostBridge::kInt},
            {activity, "submitLeaderboardStar", HostBridge::kInt},
            {activity, "submitLeaderboardGames", HostBridge::kInt},
            {activity, "resetLeaderboards", v},
            {activity, "inviteGooglePlayers", "(II)V"},
            {activity, "sendRealTimeMessage", "([BIZ)V"},
            {activity, "showInvitationInbox", v},
            {activity, "leaveRoom", v},
            {activity, "declineInvitation", v},
            {activity, "isAdmobInterstitialLoaded", HostBridge::kBoolean},
            {activity, "showAdmobInterstitial", v},
            {activity, "showAdmobBanner", v},
            {activity, "hideAdmobBanner", v},
            {activity, "showAidDemandAd", v},
            {activity, "showAidExitAd", v},
            {activity, "setAidStyle", "(Z)V"},
            {activity, "showAstrskWallMediation", v},
            {activity, "showAstrskIcon", v},
            {activity, "hideAstrskIcon", v},
            {HostBridge::kFrameworkActivityClass, "openMarket", "(Ljava/lang/String;)V"},
            {HostBridge::kFrameworkActivityClass, "getVersionName", "()Ljava/lang/String;"},
            {HostBridge::kNendInterstitialClass, "createNADInterstitial", HostBridge::kTwoTexts},
        };
        // Both icon classes offer the same five methods, so this adds ten rows that differ only in
        // class path.
        for (const char* row : {HostBridge::kNendIconClass, HostBridge::kNendIconABClass}) {
            m.push_back({row, "createNADIconLoader", HostBridge::kTwoTexts});
            m.push_back({row, "createNADIconView", NendIconCalls::kViewSignature});
            m.push_back({row, "load", v});
            m.push_back({row, "showNADIconView", v});
            m.push_back({row, "hideNADIconView", v});
        }
        return m;
    }();
    return methods;
}
