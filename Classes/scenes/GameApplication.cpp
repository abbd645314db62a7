#include "scenes/GameApplication.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "ai/ComputerPlayer.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "fw/Audio.h"
#include "fw/Director.h"
#include "fw/Files.h"
#include "fw/Log.h"
#include "fw/Scene.h"
#include "fw/View.h"
#include "scenes/GameAssets.h"
#include "scenes/GameSound.h"
#include "scenes/TitleScene.h"

fw::Application* fw::nativeStart() {
    fw::logTagged(fw::LogPriority::Debug, "main", "native start");
    return new GameApplication();
}

GameApplication::GameApplication() {
    // The computer's level schedules draw from lrand48: each launch plays differently.
    srand48(static_cast<long>(std::time(nullptr)));
}

void GameApplication::initGLContextAttrs() {
    setSurfaceAttributes({8, 8, 8, 8, 24, 8});
}

void GameApplication::attachEngine() {
    setAssetReader([](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
        fw::Files* files = fw::Files::getInstance();
        if (!files->exists(name)) return std::nullopt;
        return files->readBytes(name);
    });
    Engine::setDebugLog([](const char* line) { fw::log("%s", line); });
}

bool GameApplication::applicationDidFinishLaunching() {
    fw::Director* director = fw::Director::getInstance();
    if (!director->getView()) director->setView(fw::View::create("reversi"));
    director->setAnimationInterval(1.0 / 60);
    attachEngine();
    // Without its data, art, font or texts the game cannot run: say which is missing (and
    // where it was looked for) or damaged, and do not start (the host then exits with an error).
    if (!GameAssets::checkAtLaunch()) return false;

    GameData* data = GameData::getInstance();
    data->load();
    fw::Audio* audio = fw::Audio::getInstance();
    if (!data->sound) audio->setEffectsVolume(0.0f);

    fw::Scene* first = TitleScene::createScene();
    for (const char* effect : GameSound::ALL) audio->preloadEffect(effect);
    director->runScene(first);
    watchProgress();
    return true;
}

void GameApplication::watchProgress() {
    // The title changes the sound switch and the sign-in flag in place; each frame that
    // changed a stored value saves it.
    fw::Director::getInstance()->runAfterEveryFrame(
        [] { GameData::getInstance()->saveIfChanged(); });
}

void GameApplication::applicationDidEnterBackground() {
    fw::Director::getInstance()->stopAnimation();
    fw::Audio::getInstance()->pauseBackgroundMusic();
    GameData::getInstance()->save();
}

void GameApplication::applicationWillEnterForeground() {
    fw::Director::getInstance()->startAnimation();
    fw::Audio::getInstance()->resumeBackgroundMusic();
}
