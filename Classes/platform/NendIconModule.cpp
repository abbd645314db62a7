/*
 * Binds the shared icon calls to kNendIconClass, so what is done here reaches that host class and
 * leaves the row of NendIconModuleAB alone. It keeps no state; loader, views and visibility are
 * the host's concern.
 */
#include "platform/NendIconModule.h"

#include "platform/HostBridge.h"
#include "platform/NendIconCalls.h"

void NendIconModule::createNADIconLoader(const std::string& apiKey, const std::string& spotId) {
    NendIconCalls::createLoader(HostBridge::kNendIconClass, apiKey, spotId);
}

void NendIconModule::createNADIconView(fw::Vec2 position, const char* spotId, bool fitScreen,
                                       bool showTitle, fw::Rgb titleColor) {
    NendIconCalls::createView(HostBridge::kNendIconClass, position, spotId, fitScreen, showTitle,
                              titleColor);
}

void NendIconModule::load() {
    NendIconCalls::load(HostBridge::kNendIconClass);
}

void NendIconModule::showNADIconView() {
    NendIconCalls::show(HostBridge::kNendIconClass);
}

void NendIconModule::hideNADIconView() {
    NendIconCalls::hide(HostBridge::kNendIconClass);
}
