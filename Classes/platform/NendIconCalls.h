// The calls both rows of icon advertisements make of their host class: one loader per row
// with its placement, views at scene positions, then loading, showing and hiding the row.
#pragma once

#include <string>

#include "fw/Color.h"
#include "fw/Geometry.h"

class NendIconCalls {
  public:
    static constexpr const char* kViewSignature = "(IILjava/lang/String;ZZI)V";

    static void createLoader(const char* hostClass, const std::string& apiKey,
                             const std::string& spotId);
    // The position in scene pixels (origin at the lower left), rounded; a null spot id is
    // passed as empty (the loader's). The colour goes as 0xRRGGBB.
    static void createView(const char* hostClass, fw::Vec2 position, const char* spotId,
                           bool fitScreen, bool showTitle, fw::Rgb titleColor);
    static void load(const char* hostClass);
    static void show(const char* hostClass);
    static void hide(const char* hostClass);
};
