// The application object: launching into the first screen with the saved progress, the sound
// switch saved off, going to the background and back, and the host ending the app.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "data/GameData.h"
#include "data/UserDefault.h"
#include "engine/Engine.h"
#include "fw/fw.h"
#include "scenes/GameApplication.h"
#include "scenes/GameScene.h"
#include "scenes/GameSound.h"
#include "scenes/TitleScene.h"

namespace {

class Application : public GameStage {
  public:
    // What a new process would find: only the settings file is left.
    static void forgetEverythingButTheFile() {
        GameData::destroyInstance();
        my::UserDefault::destroyInstance();
    }
    std::string settingsFile() const { return h.writableDir() + "settings.xml"; }

    // From the title into a game at level 1, played to its end from the one-edge position.
    GameScene* playAWholeGame() {
        // Play on the title, then level 1 on the level select.
        fw::Label* play = fw::Harness::findLabel(h.runningScene(), english("play"));
        if (!play) return nullptr;
        h.tap(fw::Harness::centreOf(play));
        h.advance(0.5f);
        fw::Label* one = fw::Harness::findLabel(h.runningScene(), "1");
        if (!one) return nullptr;
        h.tap(fw::Harness::centreOf(one));
        h.advance(0.5f);
        GameScene* scene = runningGame();
        if (!scene) return nullptr;
        // The first game gives the player black, whose turn it already is.
        putPosition(scene, kOneEdge);
        if (Engine::getInstance()->userColor == BLACK) tapCell(scene, 0);
        while (scene->getTurnState() != GameScene::RESULT_SHOWN) h.step();
        return scene;
    }
};

TEST_F(Application, FirstLaunchShowsTheFirstScreenWithLevelOneAndTheSoundOn) {
    GameApplication app;
    ASSERT_TRUE(h.launch(app));
    fw::SurfaceAttributes a = fw::Application::getSurfaceAttributes();
    EXPECT_EQ((std::vector<int>{a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits,
                                a.stencilBits}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
    fw::Director* director = fw::Director::getInstance();
    EXPECT_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_NE(fw::Harness::findFirst<TitleScene>(h.runningScene()), nullptr);
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->highestLevel, 1);
    EXPECT_TRUE(data->sound);
    EXPECT_EQ(fw::Audio::getInstance()->getEffectsVolume(), 1.0f);
    if (fw::Audio::getInstance()->hasDevice()) {
        for (const char* effect : GameSound::ALL)
            EXPECT_TRUE(fw::Audio::getInstance()->isEffectLoaded(effect)) << effect;
    }
    EXPECT_NE(fw::Harness::findLabel(h.runningScene(), fw::formatString(english("level").c_str(), 1)),
              nullptr);
}

TEST_F(Application, WithTheSoundSavedOffNothingIsHeardInAWholeGame) {
    GameData::getInstance()->sound = false;
    ASSERT_TRUE(GameData::getInstance()->save());
    forgetEverythingButTheFile();

    GameApplication app;
    ASSERT_TRUE(h.launch(app));
    EXPECT_FALSE(GameData::getInstance()->sound);
    EXPECT_EQ(fw::Audio::getInstance()->getEffectsVolume(), 0.0f);
    ASSERT_NE(playAWholeGame(), nullptr);
    ASSERT_FALSE(sounds.empty());
    for (const PlayedSound& s : sounds) EXPECT_EQ(s.volume, 0.0f) << s.name;
    // Every screen's own, all silent: the title's and the level select's buttons, the win;
    // the player's tap is not even played.
    EXPECT_EQ(soundNames(),
              (std::vector<std::string>{"sound/decide.ogg", "sound/decide.ogg", "sound/win.ogg"}));
    EXPECT_EQ(fw::Audio::getInstance()->getEffectsVolume(), 0.0f);
}

TEST_F(Application, TheBackgroundSavesFinishedGamesOnlyAndTheForegroundGoesOn) {
    GameApplication app;
    ASSERT_TRUE(h.launch(app));
    GameScene* finished = playAWholeGame();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(GameData::getInstance()->getGames(), 1);
    EXPECT_TRUE(std::filesystem::exists(settingsFile()));  // the finished game is saved at once

    // The next game, one move into it, when the app goes to the background.
    finished->onResult(0);
    h.advance(0.5f);
    GameScene* next = runningGame();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, finished);
    while (next->getTurnState() != GameScene::USER_TURN) h.step();
    for (int cell = 0; cell < 64; ++cell)
        if (Engine::getInstance()->isCanFlip(cell % 8, cell / 8)) {
            tapCell(next, cell);
            break;
        }
    app.applicationDidEnterBackground();
    EXPECT_FALSE(fw::Director::getInstance()->isAnimating());
    EXPECT_TRUE(std::filesystem::exists(settingsFile()));
    const int state = next->getTurnState();
    h.advance(1);
    EXPECT_EQ(next->getTurnState(), state);  // nothing moves in the background
    app.applicationWillEnterForeground();
    EXPECT_TRUE(fw::Director::getInstance()->isAnimating());
    h.advance(1);
    EXPECT_NE(next->getTurnState(), state);

    fw::Director::destroyInstance();
    forgetEverythingButTheFile();
    GameData* data = GameData::getInstance();
    data->load();
    EXPECT_EQ(data->getGames(), 1);
    EXPECT_EQ(data->highestLevel, 2);
    EXPECT_EQ(data->getStar(1), 3);
}

// A change the player made and what a new process finds after a kill right after the frame
// that made it, with no background and no end in between.
struct Change {
    const char* name;
    std::function<bool(Application&)> make;
    std::function<void(GameData*)> expect;
};

class ProgressOnDisk : public Application, public ::testing::WithParamInterface<Change> {};

TEST_P(ProgressOnDisk, SurvivesAKillAfterTheFrameThatMadeIt) {
    const Change& c = GetParam();
    GameApplication app;
    ASSERT_TRUE(h.launch(app));
    ASSERT_TRUE(c.make(*this));
    h.step();
    fw::Director::destroyInstance();
    forgetEverythingButTheFile();
    GameData* data = GameData::getInstance();
    data->load();
    c.expect(data);
}

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ProgressOnDisk,
    ::testing::Values(
        Change{"TheFirstLaunchsSignInAttempt", [](Application&) { return true; },
               [](GameData* d) {
                   EXPECT_TRUE(d->signInTried);
                   EXPECT_TRUE(d->sound);
               }},
        Change{"TheTitlesSoundSwitch",
               [](Application& t) {
                   auto* toggle = fw::Harness::findFirst<fw::ToggleItem>(t.h.runningScene());
                   if (!toggle) return false;
                   t.h.tapNode(toggle);
                   return !GameData::getInstance()->sound;
               },
               [](GameData* d) { EXPECT_FALSE(d->sound); }},
        Change{"AWonGame", [](Application& t) { return t.playAWholeGame() != nullptr; },
               [](GameData* d) {
                   EXPECT_EQ(d->getGames(), 1);
                   EXPECT_EQ(d->highestLevel, 2);
                   EXPECT_EQ(d->getStar(1), 3);
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(Application, TheNativeStartHookMakesTheGamesApplication) {
    std::vector<std::string> lines;
    fw::setLogHandler([&](fw::LogPriority p, const std::string& tag, const std::string&) {
        if (p == fw::LogPriority::Debug && tag == "main") lines.push_back(tag);
    });
    std::unique_ptr<fw::Application> app(fw::nativeStart());
    fw::setLogHandler(nullptr);
    EXPECT_NE(dynamic_cast<GameApplication*>(app.get()), nullptr);
    EXPECT_EQ(fw::Application::getInstance(), app.get());
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
