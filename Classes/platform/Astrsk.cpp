/*
 * Hands the wall and icon requests to the host activity by method name, so these strings must
 * match the host's own names.
 */
#include "platform/Astrsk.h"

#include "platform/HostBridge.h"

void Astrsk::showAstrskWallMediation() {
    HostBridge::callVoid(HostBridge::kActivityClass, "showAstrskWallMediation", HostBridge::kVoid);
}

void Astrsk::showAstrskIcon() {
    HostBridge::callVoid(HostBridge::kActivityClass, "showAstrskIcon", HostBridge::kVoid);
}

void Astrsk::hideAstrskIcon() {
    HostBridge::callVoid(HostBridge::kActivityClass, "hideAstrskIcon", HostBridge::kVoid);
}
