#include "platform/NendInterstitialModule.h"

#include "platform/HostBridge.h"

NendInterstitialModule* NendInterstitialModule::sharedNendInterstitialModule() {
    // Holds no state, so it lives as long as the process without being freed.
    static NendInterstitialModule module;
    return &module;
}

void NendInterstitialModule::createNADInterstitial(const std::string& apiKey,
                                                   const std::string& spotId) {
    HostBridge::callVoid(HostBridge::kNendInterstitialClass, "createNADInterstitial",
                         HostBridge::kTwoTexts, {apiKey, spotId});
}
