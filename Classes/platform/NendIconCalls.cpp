/*
 * Packs the arguments of the icon calls in the order their signatures demand and sends them
 * through HostBridge. The host class is a parameter, which lets both icon modules share this code.
 */
#include "platform/NendIconCalls.h"

#include <cmath>

#include "platform/HostBridge.h"

void NendIconCalls::createLoader(const char* hostClass, const std::string& apiKey,
                                 const std::string& spotId) {
    HostBridge::callVoid(hostClass, "createNADIconLoader", HostBridge::kTwoTexts, {apiKey, spotId});
}

void NendIconCalls::createView(const char* hostClass, fw::Vec2 position, const char* spotId,
                               bool fitScreen, bool showTitle, fw::Rgb titleColor) {
    // Red 255, green 128 and blue 0 pack to 0xFF8000.
    int color = (titleColor.r << 16) | (titleColor.g << 8) | titleColor.b;
    // The values must follow kViewSignature in order and type: two ints, a text, two booleans, an
    // int. lround takes halves away from zero, so 10.5 becomes 11 and -10.5 becomes -11.
    HostBridge::callVoid(
        hostClass, "createNADIconView", kViewSignature,
        {static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.y)),
         HostBridge::text(spotId), fitScreen, showTitle, color});
}

void NendIconCalls::load(const char* hostClass) {
    HostBridge::callVoid(hostClass, "load", HostBridge::kVoid);
}

void NendIconCalls::show(const char* hostClass) {
    HostBridge::callVoid(hostClass, "showNADIconView", HostBridge::kVoid);
}

void NendIconCalls::hide(const char* hostClass) {
    HostBridge::callVoid(hostClass, "hideNADIconView", HostBridge::kVoid);
}
