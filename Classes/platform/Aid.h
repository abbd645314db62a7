// The exit advertisement (which offers leaving the app) and the on-demand one.
#pragma once

class Aid {
  public:
    static void showAidExitAd();
    static void showAidDemandAd();
    static void setAidStyle(bool flag);
};
