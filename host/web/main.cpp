// The web program: the game on a page, with the desktop's services done the browser's way.

#include <memory>

#include "WebHost.h"
#include "WebShell.h"
#include "host/DesktopServices.h"
#include "platform/NativeCallbacks.h"

int main() {
    // The app lives as long as the page: the browser runs the frame loop after main returns.
    static std::unique_ptr<fw::Application> app(fw::nativeStart());
    if (!app) return 1;
    app->setHostEndHandler(Java_jp_velrune_dralkin_AppActivity_nativeEnd);
    host::DesktopServices::Config config;
    config.shell = std::make_shared<host::web::WebShell>();
    config.picturesDir = host::web::WebShell::kDownloadsDir;
    config.playerName = "Player";
    host::DesktopServices::registerAll(*app, std::move(config));
    host::web::WebHost::start(*app);
    return 0;
}
