// The desktop program: the game in a window.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Host.h"
#include "desktop/Options.h"
#include "engine/Engine.h"
#include "platform/HostMethods.h"
#include "platform/NativeCallbacks.h"
#include "scenes/Layout.h"
#include "services/DesktopServices.h"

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
    std::unique_ptr<fw::Application> app(fw::nativeStart());
    if (!app) {
        std::fputs("reversi: the game could not be started\n", stderr);
        return 1;
    }
    // Closing the window, the exit offer's yes and --frames end the game as the phone's
    // host does: through nativeEnd, which saves the progress.
    app->setHostEndHandler(Java_jp_velrune_dralkin_AppActivity_nativeEnd);
    host::DesktopServices::registerAll(*app);
    // The computer thinks on a thread of its own: the window keeps drawing and answering.
    Engine::setBackgroundSearch(true);
    int status = host::Host::run(*app, options,
                                 {layout::MIN_ASPECT, layout::MAX_ASPECT, layout::BACKGROUND});
    // The services go with their methods, writing what they still owe.
    HostMethods::clear();
    // Stops a search still running (the window closed while the computer thought) before
    // the program's data goes.
    Engine::destroyInstance();
    return status;
}
