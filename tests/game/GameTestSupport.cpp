/*
 * Lets a test play the game scene frame by frame. The constructor prepares the shared files, sheet
 * and engine; startGame() runs a scene, and putPosition() then replaces the position on the engine
 * that scene plays on, so it needs a running game. Taps and steps move the game on, and what it
 * asked of the host is read back from the recorded calls.
 */
#include "GameTestSupport.h"

#include <variant>

#include "data/GameData.h"
#include "data/LocalizedString.h"
#include "engine/Engine.h"
#include "scenes/BoardLayer.h"
#include "scenes/GameApplication.h"
#include "scenes/GameScene.h"
#include "scenes/TitleScene.h"

GameStage::GameStage(fw::Size frame) : SceneStage(frame, "en") {
    h.setFrameDelta(1.0f / 64);  // exact in binary, so waits can be counted in frames
    fw::Files::getInstance()->addSearchDir(REVERSI_SOURCE_RESOURCES_DIR);
    EXPECT_TRUE(TitleScene::loadSheet());
    GameApplication::attachEngine();
    GameData::getInstance()->currentLevel = 1;
}

GameScene* GameStage::startGame() {
    fw::Scene* scene = GameScene::createScene();
    h.runScene(scene);
    return runningGame();
}

GameScene* GameStage::runningGame() const {
    return fw::Harness::findFirst<GameScene>(h.runningScene());
}

void GameStage::putPosition(GameScene* scene, const char* rows) {
    Color cells[64];
    // Needs at least 64 characters; whatever is neither x nor o is an empty cell.
    for (int i = 0; i < 64; ++i)
        cells[i] = rows[i] == 'x' ? BLACK : rows[i] == 'o' ? WHITE : EMPTY;
    Engine* engine = Engine::getInstance();
    const int player = engine->userColor;
    engine->setPosition(cells, BLACK);  // a new game on the engine, which gives black back
    // Without this the player would have black after setPosition(), whatever the game began with.
    engine->userColor = player;
    scene->updateBoard(-1);
}

int GameStage::framesUntilLeaving(GameScene* scene, int state, int limit) {
    // Steps before it looks, so the result is at least 1 even if the state already differs.
    for (int frames = 1; frames <= limit; ++frames) {
        h.step();
        if (scene->getTurnState() != state) return frames;
    }
    return -1;
}

void GameStage::stepUntil(GameScene* scene, int state) {
    while (scene->getTurnState() != state) h.step();
}

void GameStage::tapCell(GameScene* scene, int cell) {
    BoardLayer* board = scene->getBoardLayer();
    h.tap(board->toWorld(board->getCellCenter(cell)));
}

std::vector<std::string> GameStage::submissions() const {
    std::vector<std::string> found;
    for (const HostCall& call : host.calls()) {
        if (call.name.rfind("submitLeaderboard", 0) != 0) continue;
        // An argument that is absent or no integer is shown as "?" so that a comparison fails
        // visibly.
        const int* value = call.arguments.empty() ? nullptr : std::get_if<int>(&call.arguments[0]);
        found.push_back(call.name + "(" + (value ? std::to_string(*value) : "?") + ")");
    }
    return found;
}

std::vector<std::pair<std::string, std::string>> GameStage::shares() const {
    std::vector<std::pair<std::string, std::string>> found;
    for (const HostCall& call : host.callsTo("openTweetDialog")) {
        // at() throws if the call has fewer than two arguments; one of another type reads "?".
        const auto* text = std::get_if<std::string>(&call.arguments.at(0));
        const auto* picture = std::get_if<std::string>(&call.arguments.at(1));
        found.emplace_back(text ? *text : "?", picture ? *picture : "?");
    }
    return found;
}

std::string english(const char* key) {
    return LocalizedString::getInstance()->getValueForKey(key);
}
