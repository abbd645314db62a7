/*
 * Passes advertisement requests straight to the host activity, holding no state.
 */
#include "platform/Aid.h"

#include "platform/HostBridge.h"

void Aid::showAidExitAd() {
    HostBridge::callVoid(HostBridge::kActivityClass, "showAidExitAd", HostBridge::kVoid);
}

void Aid::showAidDemandAd() {
    HostBridge::callVoid(HostBridge::kActivityClass, "showAidDemandAd", HostBridge::kVoid);
}

void Aid::setAidStyle(bool flag) {
    // The signature says one boolean in, nothing returned.
    HostBridge::callVoid(HostBridge::kActivityClass, "setAidStyle", "(Z)V", {flag});
}
