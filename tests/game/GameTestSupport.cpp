#include "GameTestSupport.h"

#include "data/GameData.h"
#include "data/LocalizedString.h"
#include "data/UserDefault.h"
#include "engine/Engine.h"
#include "scenes/BoardLayer.h"
#include "scenes/GameApplication.h"
#include "scenes/GameScene.h"
#include "scenes/GameSound.h"
#include "scenes/HostCalls.h"
#include "scenes/StandInTitle.h"

namespace {

void resetProgress() {
    GameData::destroyInstance();
    my::UserDefault::destroyInstance();
    LocalizedString::destroyInstance();
}

}  // namespace

GameStage::GameStage(fw::Size frame) : h(frame) {
    h.setFrameDelta(1.0f / 64);  // exact in binary, so waits can be counted in frames
    fw::Files::getInstance()->addSearchDir(REVERSI_RESOURCES_DIR);
    fw::Files::getInstance()->addSearchDir(REVERSI_SOURCE_RESOURCES_DIR);
    fw::Device::setLanguageOverride("en");
    resetProgress();
    EXPECT_TRUE(StandInTitle::loadSheet());
    GameApplication::attachEngine();

    for (const char* method : {"submitLeaderboardGames", "submitLeaderboardLevel",
                               "submitLeaderboardStar"}) {
        std::string name = method;
        fw::HostMethods::add(HostCalls::ACTIVITY, method, "(I)V",
                             [this, name](const std::vector<fw::HostValue>& args) {
                                 int value = args.empty() ? -1 : std::get<int>(args[0]);
                                 hostCalls.push_back(name + "(" + std::to_string(value) + ")");
                                 return fw::HostValue();
                             });
    }
    fw::HostMethods::add(HostCalls::ACTIVITY, "openTweetDialog",
                         "(Ljava/lang/String;Ljava/lang/String;)V",
                         [this](const std::vector<fw::HostValue>& args) {
                             shares.emplace_back(std::get<std::string>(args.at(0)),
                                                 std::get<std::string>(args.at(1)));
                             hostCalls.push_back("openTweetDialog");
                             return fw::HostValue();
                         });
    fw::HostMethods::add(HostCalls::ACTIVITY, "showAstrskWallMediation", "()V",
                         [this](const std::vector<fw::HostValue>&) {
                             hostCalls.push_back("showAstrskWallMediation");
                             return fw::HostValue();
                         });
    GameSound::setObserver(
        [this](const std::string& name, float volume) { sounds.push_back({name, volume}); });
    GameData::getInstance()->currentLevel = 1;
}

GameStage::~GameStage() {
    GameSound::setObserver(nullptr);
    // The scenes go before the progress they read.
    fw::Director::destroyInstance();
    resetProgress();
}

GameScene* GameStage::startGame() {
    fw::Scene* scene = GameScene::createScene();
    h.runScene(scene);
    return runningGame();
}

GameScene* GameStage::runningGame() const {
    return fw::Harness::findFirst<GameScene>(h.runningScene());
}

void GameStage::putPosition(GameScene* scene, const char* rows, Color side, int userColor,
                            int state) {
    Color cells[64];
    for (int i = 0; i < 64; ++i)
        cells[i] = rows[i] == 'x' ? BLACK : rows[i] == 'o' ? WHITE : EMPTY;
    Engine* engine = Engine::getInstance();
    engine->setPosition(cells, side);
    engine->userColor = userColor;
    scene->resumeAt(state);
}

int GameStage::framesUntilLeaving(GameScene* scene, int state, int limit) {
    for (int frames = 1; frames <= limit; ++frames) {
        h.step();
        if (scene->getTurnState() != state) return frames;
    }
    return -1;
}

void GameStage::tapCell(GameScene* scene, int cell) {
    BoardLayer* board = scene->getBoardLayer();
    h.tap(board->toWorld(board->getCellCenter(cell)));
}

std::vector<std::string> GameStage::hostCallsNamed(const std::string& method) const {
    std::vector<std::string> found;
    for (const std::string& call : hostCalls)
        if (call.rfind(method, 0) == 0) found.push_back(call);
    return found;
}

std::vector<std::string> GameStage::soundNames() const {
    std::vector<std::string> names;
    for (const PlayedSound& s : sounds) names.push_back(s.name);
    return names;
}

std::string english(const char* key) {
    return LocalizedString::getInstance()->getValueForKey(key);
}
