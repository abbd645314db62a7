// The desktop program: the game (or, until it exists or with --demo, the test scene) in a
// window.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/DemoApp.h"
#include "host/DesktopServices.h"
#include "host/Host.h"
#include "host/Options.h"
#include "platform/NativeCallbacks.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::Options options;
    std::string error;
    if (!host::Options::parse(args, options, error)) {
        std::fprintf(stderr, "reversi: %s\n%s", error.c_str(), host::Options::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(host::Options::usage(), stdout);
        return 0;
    }
    std::unique_ptr<fw::Application> app;
#ifdef REVERSI_HAVE_GAME
    if (!options.demo) app.reset(fw::nativeStart());
    // Closing the window, the exit offer's yes and --frames end the game as the phone's
    // host does: through nativeEnd, which saves the progress.
    if (app) app->setHostEndHandler(Java_jp_velrune_dralkin_AppActivity_nativeEnd);
#endif
    if (!app) app = std::make_unique<host::DemoApp>();
    host::DesktopServices::registerAll(*app);
    return host::Host::run(*app, options);
}
