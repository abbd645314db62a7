// The recommended-apps wall and the icon advertisement.
#pragma once

class Astrsk {
  public:
    // The host sets this network up by itself.
    static void initAstrsk() {}
    static void showAstrskWallMediation();
    static void showAstrskIcon();
    static void hideAstrskIcon();
};
