// Interstitial and banner advertisements, shown by the host.
#pragma once

class Admob {
  public:
    static void showAdmobInterstitial();
    // True when the host has an interstitial ready; false without a host.
    static bool isAdmobInterstitialLoaded();
    static void showAdmobBanner();
    static void hideAdmobBanner();
};
