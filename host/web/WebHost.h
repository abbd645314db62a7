// The web host: the game on a canvas that fills the page, run by the browser's frame loop.
// The mouse is one finger and touches are fingers; Escape and Backspace are the back key; a
// hidden page sends the app to the background. The canvas follows the page's size with the
// letterbox the app asks for, as the desktop window does. The writable directory lives in
// the browser's storage and is read in before the app launches. Frame times are published
// for the page's tests.
#pragma once

#include <string>

#include "common/Letterbox.h"
#include "fw/Application.h"

namespace host::web {

class WebHost {
  public:
    static constexpr const char* kAssetsDir = "/assets";
    static constexpr const char* kDataDir = "/data";

    // Starts the frame loop; returns at once (the browser runs the loop).
    static void start(fw::Application& app, const Letterbox& letterbox);
};

}  // namespace host::web
