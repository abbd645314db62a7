// Full-screen advertisements of the icon network: one shared module, set up with a placement
// (an API key and a spot id).
#pragma once

#include <string>

class NendInterstitialModule {
  public:
    static NendInterstitialModule* sharedNendInterstitialModule();
    static void createNADInterstitial(const std::string& apiKey, const std::string& spotId);

  private:
    NendInterstitialModule() = default;
};
