/*
 * Forwards each request to the host activity's method of the same name through HostBridge; nothing
 * is kept here, and only the interstitial check brings an answer back.
 */
#include "platform/Admob.h"

#include "platform/HostBridge.h"

void Admob::showAdmobInterstitial() {
    HostBridge::callVoid(HostBridge::kActivityClass, "showAdmobInterstitial", HostBridge::kVoid);
}

bool Admob::isAdmobInterstitialLoaded() {
    return HostBridge::callBoolean(HostBridge::kActivityClass, "isAdmobInterstitialLoaded");
}

void Admob::showAdmobBanner() {
    HostBridge::callVoid(HostBridge::kActivityClass, "showAdmobBanner", HostBridge::kVoid);
}

void Admob::hideAdmobBanner() {
    HostBridge::callVoid(HostBridge::kActivityClass, "hideAdmobBanner", HostBridge::kVoid);
}
