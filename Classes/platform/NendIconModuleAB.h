// The middle row of icon advertisements, which the result dialog shows: one loader with a
// placement (an API key and a spot id), a few icon views, and showing or hiding them all.
#pragma once

#include <string>

#include "fw/Color.h"
#include "fw/Geometry.h"

class NendIconModuleAB {
  public:
    static void createNADIconLoader(const std::string& apiKey, const std::string& spotId);
    // An icon at a scene position; no spot id (null or empty) uses the loader's.
    static void createNADIconView(fw::Vec2 position, const char* spotId = nullptr,
                                  bool fitScreen = false, bool showTitle = true,
                                  fw::Rgb titleColor = {0, 0, 0});
    static void load();
    static void showNADIconView();
    static void hideNADIconView();
};
