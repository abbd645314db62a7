#pragma once

#include <string>
#include <vector>

#include "fw/Geometry.h"

namespace host {

// The desktop program's command line.
struct Options {
    fw::Size size;                       // window size; zero: a phone-like 9:16 that fits
    std::string language;                // device language override, e.g. "ja"
    std::vector<std::string> assetDirs;  // searched in order; empty: the build's resources
    std::string dataDir;                 // writable directory override
    int frames = 0;                      // end after this many frames' time (0: run until closed)
    bool stats = false;                  // at the end, print the frames drawn and skipped
    bool help = false;

    // False, with a message, for arguments it does not understand.
    static bool parse(const std::vector<std::string>& args, Options& options, std::string& error);
    static const char* usage();
};

}  // namespace host
