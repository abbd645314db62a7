/*
 * Binds the shared icon calls to kNendIconABClass, the counterpart of NendIconModule with the same
 * operations on another host class. Changes to how arguments are packed belong in NendIconCalls,
 * where both rows get them; only the class constant differs here.
 */
#include "platform/NendIconModuleAB.h"

#include "platform/HostBridge.h"
#include "platform/NendIconCalls.h"

void NendIconModuleAB::createNADIconLoader(const std::string& apiKey, const std::string& spotId) {
    NendIconCalls::createLoader(HostBridge::kNendIconABClass, apiKey, spotId);
}

void NendIconModuleAB::createNADIconView(fw::Vec2 position, const char* spotId, bool fitScreen,
                                         bool showTitle, fw::Rgb titleColor) {
    NendIconCalls::createView(HostBridge::kNendIconABClass, position, spotId, fitScreen, showTitle,
                              titleColor);
}

void NendIconModuleAB::load() {
    NendIconCalls::load(HostBridge::kNendIconABClass);
}

void NendIconModuleAB::showNADIconView() {
    NendIconCalls::show(HostBridge::kNendIconABClass);
}

void NendIconModuleAB::hideNADIconView() {
    NendIconCalls::hide(HostBridge::kNendIconABClass);
}
