#pragma once

#include <string>
#include <vector>

#include "common/Letterbox.h"
#include "desktop/Options.h"
#include "fw/Application.h"
#include "fw/Geometry.h"

namespace host {

// The desktop host: opens the window, drives the app's lifecycle and runs the director's
// frame loop at its animation interval. The mouse is one finger; Escape and Backspace are
// the back key; closing the window is the host ending the app. Minimising the window sends
// the app to the background and restoring it brings it back. The window is letterboxed as
// the app says.
class Host {
  public:
    // Runs until the director has ended (or after options.frames frames); the exit status.
    static int run(fw::Application& app, const Options& options, const Letterbox& letterbox);

    // The largest 9:16 window, in even pixels, that takes at most 90% of the usable area.
    static fw::Size defaultWindowSize(fw::Size usableArea);
    // The requested size when it fits the usable area; else scaled down, keeping its aspect,
    // to at most 90% of it.
    static fw::Size fitWindowSize(fw::Size requested, fw::Size usableArea);
    // Directories searched for assets when none are given: those beside the program.
    static std::vector<std::string> defaultAssetDirs();
    // An installed program's resources (<prefix>/share/reversi beside <prefix>/bin) alone;
    // else the build tree's (build/Resources beside build/host), then the sources'.
    static std::vector<std::string> assetDirsBeside(const std::string& programDir);
};

}  // namespace host
