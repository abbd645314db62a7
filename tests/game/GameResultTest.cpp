// The end of a game: what is recorded and submitted for wins at and below the highest
// level, at level 100, draws and losses; the result dialog it shows; playing again, going
// home and sharing a screenshot, and what the host says a share did.

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "data/GameData.h"
#include "data/UserDefault.h"
#include "engine/Engine.h"
#include "fw/fw.h"
#include "platform/NativeCallbacks.h"
#include "scenes/BoardLayer.h"
#include "scenes/Dialog.h"
#include "scenes/GameScene.h"
#include "scenes/ResultDialog.h"
#include "scenes/TitleScene.h"

namespace {

// Black takes b1 from the corner; then nobody can move: 3 to 3.
const char* const kDraw =
    ".ox....o"
    "........"
    "........"
    "........"
    "........"
    "........"
    "........"
    "o......o";

// One way for a game to end: the state before it (highest, level, rows, userColor) and what must
// follow. The same rows serve for a win and a loss, because black makes the last move either way:
// the player's if userColor is BLACK, the computer's if it is WHITE.
struct Ending {
    const char* name;
    int highest, level;
    const char* rows;
    int userColor;
    int highestAfter;
    bool levelUp;
    // The leaderboard calls expected, compared in order and in full, so an extra submission fails
    // as well.
    std::vector<std::string> calls;
    const char* sound;
    const char* heading;
    // The level line: the key and its numbers (level_up has two).
    const char* levelKey;
    // Both numbers are passed to the format; a line with one number leaves the second, 0, unused.
    int levelArgs[2];
};

class GameEnd : public GameStage, public ::testing::WithParamInterface<Ending> {
  public:
    // Plays the position to its end: the player's move from the corner, or the computer's.
    GameScene* playToResult(const Ending& e) {
        // The levels and the colour toggle must be set before startGame(), since the new game
        // takes the player's colour from the toggle; putPosition() then keeps that colour.
        GameData* data = GameData::getInstance();
        data->highestLevel = e.highest;
        data->currentLevel = e.level;
        data->colorToggle = e.userColor == WHITE ? 1 : 0;
        GameScene* scene = startGame();
        // Black to move: the player's turn at once, or the computer's after its opening wait.
        putPosition(scene, e.rows);
        // Cell 0 is the empty corner, black's move in both positions. With the player on white the
        // computer plays it, and the loop only steps frames until the result is up.
        if (e.userColor == BLACK) tapCell(scene, 0);
        while (scene->getTurnState() != GameScene::RESULT_SHOWN) h.step();
        // A quarter second, 16 frames of 1/64 s, passes with the result up before a test looks at
        // it or taps it.
        h.advance(0.25f);
        return scene;
    }
};

void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

TEST_P(GameEnd, RecordsSubmitsSoundsAndShowsTheResult) {
    const Ending& e = GetParam();
    GameScene* scene = playToResult(e);
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getGames(), 1);
    EXPECT_EQ(data->highestLevel, e.highestAfter);
    EXPECT_EQ(scene->isLevelUp(), e.levelUp);
    EXPECT_EQ(submissions(), e.calls);
    // The middle row of icon advertisements shows with the result.
    EXPECT_EQ(host.names().back(), "load");
    EXPECT_EQ(host.callsTo("showNADIconView").back().classPath, "jp/velrune/dralkin/NendIconModuleAB");
    EXPECT_EQ(sounds.back().name, e.sound);
    // Taken from the expected heading, so stars are asked for only in winning rows: 3 after a win,
    // 0 after a draw or a loss.
    const bool won = std::string(e.heading) == "win";
    EXPECT_EQ(data->getStar(e.level), won ? 3 : 0);

    // The cast gives null both when no child has the tag and when the child is another kind of
    // dialog; the assertion below catches either.
    auto* dialog = dynamic_cast<ResultDialog*>(scene->getChildByTag(Dialog::TAG));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), Dialog::Z_ORDER);
    EXPECT_NE(fw::Harness::findLabel(dialog, english(e.heading)), nullptr);
    const std::string line = fw::formatString(english(e.levelKey).c_str(), e.levelArgs[0],
                                              e.levelArgs[1]);
    EXPECT_NE(fw::Harness::findLabel(dialog, line), nullptr) << line;

    // Already on disk, as a new process after a kill would find it.
    fw::Director::destroyInstance();
    // Dropping both singletons forces load() to read what was stored instead of values still in
    // memory. `data` is fetched anew because the old pointer no longer holds; the scene and the
    // dialog are not used from here on.
    GameData::destroyInstance();
    my::UserDefault::destroyInstance();
    data = GameData::getInstance();
    data->load();
    EXPECT_EQ(data->getGames(), 1);
    EXPECT_EQ(data->highestLevel, e.highestAfter);
    EXPECT_EQ(data->getStar(e.level), won ? 3 : 0);
}

// The English text of a key with one number in it, for labels such as the level line.
std::string format(const char* key, int a) {
    return fw::formatString(english(key).c_str(), a);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GameEnd,
    ::testing::Values(
        Ending{"win at the highest level unlocks the next", 5, 5, kOneEdge, BLACK, 6, true,
               {"submitLeaderboardGames(1)", "submitLeaderboardLevel(5)",
                "submitLeaderboardStar(3)"},
               "sound/win.ogg", "win", "level_up", {5, 6}},
        Ending{"win below the highest level only updates its stars", 8, 3, kOneEdge, BLACK, 8,
               false, {"submitLeaderboardGames(1)", "submitLeaderboardStar(3)"}, "sound/win.ogg",
               "win", "level", {3, 0}},
        // Levels 1 to 99 were never won here, so the star total is 0.
        Ending{"win at level 100 unlocks nothing", 100, 100, kOneEdge, BLACK, 100, false,
               {"submitLeaderboardGames(1)", "submitLeaderboardStar(0)"}, "sound/win.ogg", "win",
               "level", {100, 0}},
        Ending{"a draw counts the game only", 4, 4, kDraw, BLACK, 4, false,
               {"submitLeaderboardGames(1)"}, "sound/lose.ogg", "draw", "level", {4, 0}},
        Ending{"a loss counts the game only", 4, 4, kOneEdge, WHITE, 4, false,
               {"submitLeaderboardGames(1)"}, "sound/lose.ogg", "lose", "level", {4, 0}}),
    [](const ::testing::TestParamInfo<Ending>& info) {
        // gtest accepts only letters, digits and underscores in these names, so "win at level 100
        // unlocks nothing" becomes win_at_level_100_unlocks_nothing. Names must still differ after
        // the replacement.
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Borrows playToResult() for plain TEST_F tests. They have no parameter, so GetParam() must not be
// called in them; each passes its own Ending.
class GameEndChoices : public GameEnd {};

// The k-th button of the open result dialog, in the order findAll gives; k runs from 0 to 3. Null
// if there is no result dialog or it does not have exactly four buttons.
fw::MenuItem* choice(GameScene* scene, int k) {
    auto* dialog = dynamic_cast<ResultDialog*>(scene->getChildByTag(Dialog::TAG));
    if (!dialog) return nullptr;
    std::vector<fw::MenuItem*> items = fw::Harness::findAll<fw::MenuItem>(dialog);
    return items.size() == 4 ? items[static_cast<size_t>(k)] : nullptr;
}

// playToResult() reads only highest, level, rows and userColor, so the texts and calls stay empty.
// Level 7 is also the highest, so the win unlocks level 8.
const Ending kLevelUp{"", 7, 7, kOneEdge, BLACK, 8, true, {}, "", "", "", {}};

TEST_F(GameEndChoices, PlayAfterALevelUpStartsTheNextLevelWithTheOtherColour) {
    GameScene* scene = playToResult(kLevelUp);
    h.tapNode(choice(scene, ResultDialog::PLAY));
    EXPECT_EQ(GameData::getInstance()->currentLevel, 8);
    EXPECT_EQ(scene->getChildByTag(Dialog::TAG), nullptr);  // fading out
    h.advance(0.5f);
    GameScene* next = runningGame();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, scene);
    EXPECT_EQ(Engine::getInstance()->userColor, WHITE);
    // The player now has white, so the computer's strength is the one kept under BLACK.
    EXPECT_EQ(Engine::getInstance()->level[BLACK], 8);
    EXPECT_NE(fw::Harness::findLabel(next, format("level", 8)), nullptr);
    // Still 1: the new game has started but not ended, and a game counts at its end.
    EXPECT_EQ(GameData::getInstance()->getGames(), 1);
}

TEST_F(GameEndChoices, TheBackKeyPlaysAgainAndAReplayWithoutLevelUpKeepsTheLevel) {
    Ending lower = kLevelUp;
    // With level 9 already reached, a win at level 7 unlocks nothing, so the replay must stay at
    // 7.
    lower.highest = 9;
    GameScene* scene = playToResult(lower);
    h.pressBack();
    h.pressBack();  // a second choice in the same frame changes nothing more
    EXPECT_EQ(GameData::getInstance()->currentLevel, 7);
    h.advance(0.5f);
    GameScene* next = runningGame();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, scene);
    EXPECT_EQ(Engine::getInstance()->level[BLACK], 7);
}

TEST_F(GameEndChoices, HomeGoesToTheFirstScreenAndOtherCodesDoNothing) {
    GameScene* scene = playToResult(kLevelUp);
    // Neither 3 nor -1 is a choice onResult() acts on, though the dialog's fourth button has index
    // 3. The half second that follows is as long as the other tests give a change of scene.
    scene->onResult(3);
    scene->onResult(-1);
    h.advance(0.5f);
    EXPECT_EQ(runningGame(), scene);
    // Drops the sounds of the game itself, so that the comparison sees only those of the tap.
    sounds.clear();
    h.tapNode(choice(scene, ResultDialog::HOME));
    EXPECT_EQ(soundNames(), (std::vector<std::string>{"sound/decide.ogg", "sound/decide.ogg"}));
    h.advance(0.5f);
    EXPECT_EQ(runningGame(), nullptr);
    EXPECT_NE(fw::Harness::findFirst<TitleScene>(h.runningScene()), nullptr);
}

TEST_F(GameEndChoices, TheRecommendedAppsButtonOpensTheWallAndNothingElse) {
    GameScene* scene = playToResult(kLevelUp);
    // Forgets the submissions and advertisement calls made up to the result; whatever is left
    // comes from the tap.
    host.clear();
    h.tapNode(choice(scene, 3));
    h.advance(0.5f);
    EXPECT_EQ(host.names(), (std::vector<std::string>{"showAstrskWallMediation"}));
    EXPECT_EQ(runningGame(), scene);
}

// An image file read back for its pixels. It owns the surface and frees it, so it must not be
// copied. A file that cannot be loaded leaves the surface null, to be checked before at() is
// called.
struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const std::string& path) : surface(IMG_Load(path.c_str())) {}
    ~Picture() { SDL_FreeSurface(surface); }
    // The colour at (x, y), row 0 at the top; both must lie inside the picture. The surface is
    // converted to three bytes a pixel on every call, whatever format the file was loaded in, and
    // rows are found by pitch because they may be padded.
    fw::Rgba at(int x, int y) const {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
        const uint8_t* p = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
        fw::Rgba c{p[0], p[1], p[2], 255};
        SDL_FreeSurface(rgb);
        return c;
    }
};

// Compares channel by channel and ignores alpha: with tolerance 12, a red of 37 is matched by 25
// to 49.
bool near(fw::Rgba a, fw::Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST_F(GameEndChoices, ShareSendsTheTextAndTheFinalBoardWithoutTheDialogOnce) {
    GameScene* scene = playToResult(kLevelUp);
    // An empty cell low on the board: darkened by the dialog's shade on screen.
    BoardLayer* board = scene->getBoardLayer();
    // Row 6, column 1, which no disc reaches in this position.
    fw::Vec2 cell = board->toWorld(board->getCellCenter(6 * 8 + 1));
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    // Shows that the shade really changes this cell on screen; otherwise the same cell found
    // bright in the picture would prove nothing.
    EXPECT_FALSE(near(h.pixel(x, y), {37, 203, 146}, 30));

    h.tapNode(choice(scene, ResultDialog::SHARE));
    EXPECT_TRUE(scene->isTweeting());
    // The height-to-width ratio is set only while a share is pending and is back at 0 once the
    // picture is written.
    EXPECT_FLOAT_EQ(fw::Image::getImageToJPGRate(), 1.3f);
    h.tapNode(choice(scene, ResultDialog::SHARE));  // ignored until the picture is written
    h.tapNode(choice(scene, ResultDialog::HOME));   // ignored as well
    EXPECT_TRUE(shares().empty());
    // The tap only asks for the picture; this frame writes it and passes it to the host.
    h.step();
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_FALSE(scene->isTweeting());
    EXPECT_EQ(fw::Image::getImageToJPGRate(), 0.0f);
    // Level 7, then the final count: 8 discs for the player, 0 for the computer.
    EXPECT_EQ(shares()[0].first, fw::formatString(english("tweet_win").c_str(), 7, 8, 0));
    EXPECT_EQ(shares()[0].second, h.writableDir() + "screenshot.jpg");
    // Time enough for the ignored taps to show an effect, had they been kept: a second share or a
    // change to the title.
    h.advance(0.5f);
    EXPECT_EQ(shares().size(), 1u);
    EXPECT_EQ(runningGame(), scene);
    auto* dialog = scene->getChildByTag(Dialog::TAG);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());

    // A band 1.3 times as high as wide (832 rows), centred: 152 rows dropped at the top.
    Picture picture(shares()[0].second);
    ASSERT_NE(picture.surface, nullptr);
    EXPECT_EQ(picture.surface->w, 640);
    EXPECT_EQ(picture.surface->h, 832);
    // The board's y counts up from the bottom, the picture's rows down from the top. So y is
    // turned over and the dropped rows, (1136 - 832) / 2 = 152, are taken off: y = 568 gives row
    // 415, the middle of the picture.
    const int row = (1136 - 1 - y) - 152;
    // The cell has its own colour again, so the dialog was hidden while the picture was taken. The
    // tolerance leaves room for JPEG losses.
    EXPECT_TRUE(near(picture.at(x, row), {37, 203, 146}, 12));
    // The board's top-left disc, in the picture as on screen.
    fw::Vec2 corner = board->toWorld(board->getCellCenter(0));
    fw::Rgba disc = picture.at(static_cast<int>(corner.x), (1136 - 1 - static_cast<int>(corner.y)) - 152);
    // The channels average below 90, dark enough for the black disc the player put in the corner.
    EXPECT_LT(disc.r + disc.g + disc.b, 3 * 90);

    // Sharing again later works.
    h.tapNode(choice(scene, ResultDialog::SHARE));
    h.step();
    EXPECT_EQ(shares().size(), 2u);
}

// A host without a share sheet of its own (the desktop) says what the share did in the
// game's message dialog over the result, the frame loop running on; OK closes it, and the
// next share says so again.
TEST_F(GameEndChoices, WhatTheHostSaysAShareDidShowsOverTheResultEveryTime) {
    host.setAction("openTweetDialog", [](const HostCall&) {
        const std::string title = "Share the result";
        const std::string text = "The result text is on the clipboard.";
        const HostString heading{title.c_str(), title.size()}, words{text.c_str(), text.size()};
        EXPECT_TRUE(Java_jp_velrune_dralkin_AppActivity_nativeShowMessage(&heading, &words));
    });
    GameScene* scene = playToResult(kLevelUp);
    auto* result = dynamic_cast<ResultDialog*>(scene->getChildByTag(Dialog::TAG));
    ASSERT_NE(result, nullptr);
    for (int share = 1; share <= 2; ++share) {
        h.tapNode(choice(scene, ResultDialog::SHARE));
        h.step();
        ASSERT_EQ(shares().size(), static_cast<size_t>(share));
        Dialog* message = result->getMessage();
        ASSERT_NE(message, nullptr) << "share " << share;
        EXPECT_EQ(message->getKind(), 4);
        // The host's title is the message's heading, its words the text.
        auto* heading = dynamic_cast<fw::Label*>(message->getChildByTag(Dialog::HEADING_TAG));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->getString(), "Share the result");
        auto* words = dynamic_cast<fw::Label*>(message->getChildByTag(Dialog::LABEL_TAG));
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->getString(), "The result text is on the clipboard.");
        EXPECT_TRUE(fw::Harness::isShown(message));
        h.advance(0.25f);
        h.tapNode(message->getButton(0));
        EXPECT_EQ(result->getMessage(), nullptr) << "share " << share;
        h.advance(0.25f);
        EXPECT_EQ(runningGame(), scene) << "the result stays";
    }
}

TEST_F(GameEndChoices, ADrawSharesTheDrawText) {
    Ending draw{"", 2, 2, kDraw, BLACK, 2, false, {}, "", "", "", {}};
    GameScene* scene = playToResult(draw);
    // Calls the handler directly, without a tap on the dialog, as only the text is of interest
    // here.
    scene->onResult(ResultDialog::SHARE);
    h.step();
    ASSERT_EQ(shares().size(), 1u);
    // Level 2 and three discs each: a1 to c1 black after the move, the other three corners white.
    EXPECT_EQ(shares()[0].first, fw::formatString(english("tweet_draw").c_str(), 2, 3, 3));
}

}  // namespace
