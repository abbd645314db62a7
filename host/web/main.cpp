// The web program: the game on a page, with the desktop's services done the browser's way.

#include <memory>

#include "WebHost.h"
#include "WebPage.h"
#include "WebShell.h"
#include "WebStorage.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "fw/Director.h"
#include "platform/NativeCallbacks.h"
#include "scenes/Layout.h"
#include "services/DesktopServices.h"

namespace {

// The page's tests read the progress the game holds in memory; it changes only in frames.
void publishProgress() {
    fw::Director::getInstance()->runAfterEveryFrame([] {
        GameData* data = GameData::getInstance();
        host::web::WebPage::publish("highestLevel", data->highestLevel);
        host::web::WebPage::publish("games", data->getGames());
        host::web::WebPage::publish("sound", data->sound ? 1 : 0);
    });
}

}  // namespace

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
    // The computer thinks on the page's worker thread: the page keeps drawing and answering.
    Engine::setBackgroundSearch(true);
    // The progress lasts only once the page's storage has it, and another tab may replace
    // the files meanwhile: the game merges and saves again.
    GameData::getInstance()->durableOnFlush = false;
    host::web::WebStorage::onReplaced([] {
        GameData::getInstance()->refresh();
        fw::Director::getInstance()->requestRedraw();
    });
    host::web::WebStorage::onLasted([] { GameData::getInstance()->markDurable(); });
    host::web::WebHost::start(*app, {layout::MIN_ASPECT, layout::MAX_ASPECT, layout::BACKGROUND});
    publishProgress();
    return 0;
}
