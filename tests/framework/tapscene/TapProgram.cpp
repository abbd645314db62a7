// The desktop host running the tap scene instead of the game, for the host's window tests.

#include <cstdio>
#include <string>
#include <vector>

#include "TapApp.h"
#include "desktop/Host.h"
#include "desktop/Options.h"
#include "services/DesktopServices.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::Options options;
    std::string error;
    if (!host::Options::parse(args, options, error)) {
        std::fprintf(stderr, "host_tap_program: %s\n%s", error.c_str(), host::Options::usage());
        return 2;
    }
    tapscene::TapApp app;
    host::DesktopServices::registerAll(app);
    // The game's letterbox, around the test scene's background.
    return host::Host::run(app, options, {1.5f, 16.0f / 9, {9, 173, 113}});
}
