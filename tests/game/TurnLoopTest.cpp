// The game scene's turn loop with the real engine at level 1: the opening of each colour,
// the waits of every state, passes on both sides, the end of the game, taps, undo and the
// back key.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "ai/SearchContext.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "fw/fw.h"
#include "scenes/BoardLayer.h"
#include "scenes/Dialog.h"
#include "scenes/GameScene.h"
#include "scenes/ResultDialog.h"
#include "scenes/TitleScene.h"

namespace {

// Two edge rows, each "empty, white, six black": black can take either white disc from the
// corner, white can never move. Black to move; after one capture the other side must pass.
const char* const kTwoEdges =
    ".oxxxxxx"
    "........"
    "........"
    "........"
    "........"
    "........"
    "........"
    ".oxxxxxx";

int shownMarks(GameScene* scene) {
    int count = 0;
    for (int t = BoardLayer::MARK_TAG; t < BoardLayer::MARK_TAG + 64; ++t) {
        fw::Node* mark = scene->getBoardLayer()->getChildByTag(t);
        if (mark && mark->isVisible()) ++count;
    }
    return count;
}

Dialog* openDialog(GameScene* scene) {
    return dynamic_cast<Dialog*>(scene->getChildByTag(Dialog::TAG));
}

class TurnLoop : public GameStage {};

TEST_F(TurnLoop, FirstGameThePlayerIsBlackAndMovesAtOnceWithTheFourOpeningMarks) {
    GameScene* scene = startGame();
    ASSERT_NE(scene, nullptr);
    Engine* engine = Engine::getInstance();
    EXPECT_EQ(engine->userColor, BLACK);
    EXPECT_EQ(scene->getTurnState(), GameScene::USER_TURN);
    EXPECT_EQ(GameData::getInstance()->colorToggle, 1);
    EXPECT_TRUE(GameData::getInstance()->playedGame);
    EXPECT_EQ(shownMarks(scene), 4);
    for (int cell = 0; cell < 64; ++cell) {
        fw::Node* mark = scene->getBoardLayer()->getChildByTag(BoardLayer::MARK_TAG + cell);
        EXPECT_EQ(mark && mark->isVisible(), engine->isCanFlip(cell % 8, cell / 8)) << cell;
    }
    EXPECT_EQ(scene->getDiskCountLabel(0)->getString(), "2");
    EXPECT_EQ(scene->getDiskCountLabel(1)->getString(), "2");
    EXPECT_EQ(engine->level[WHITE], 1);

    // The opening move: d3 (3, 2) turns d4 over.
    tapCell(scene, 2 * 8 + 3);
    EXPECT_EQ(scene->getTurnState(), GameScene::COM_WAIT);
    EXPECT_EQ(scene->getElapsed(), 0.0f);
    EXPECT_EQ(scene->getDiskCountLabel(0)->getString(), "4");
    EXPECT_EQ(scene->getDiskCountLabel(1)->getString(), "1");
    EXPECT_EQ(shownMarks(scene), 0);
    EXPECT_EQ(soundNames(), (std::vector<std::string>{"sound/tap.ogg"}));
    // The placed disc is shown at once, the flipped one turns over.
    BoardLayer* board = scene->getBoardLayer();
    EXPECT_EQ(board->getChildByTag(BoardLayer::DISK_TAG + 2 * 8 + 3)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(board->getChildByTag(BoardLayer::DISK_TAG + 3 * 8 + 3)->getNumberOfRunningActions(), 1u);
}

TEST_F(TurnLoop, TheNextGameThePlayerIsWhiteAndTheComputerOpensAfterNineTenths) {
    GameData::getInstance()->colorToggle = 1;
    GameScene* scene = startGame();
    EXPECT_EQ(Engine::getInstance()->userColor, WHITE);
    EXPECT_EQ(GameData::getInstance()->colorToggle, 0);
    EXPECT_EQ(Engine::getInstance()->level[BLACK], 1);
    EXPECT_EQ(scene->getTurnState(), GameScene::COM_WAIT);
    EXPECT_EQ(shownMarks(scene), 0);
    // The first frame ran with the scene; 0.9 s is 57.6 frames of 1/64 s.
    EXPECT_EQ(1 + framesUntilLeaving(scene, GameScene::COM_WAIT), 58);
    EXPECT_EQ(scene->getTurnState(), GameScene::COM_MOVE);
    EXPECT_EQ(framesUntilLeaving(scene, GameScene::COM_MOVE), 1);
    EXPECT_EQ(scene->getTurnState(), GameScene::USER_WAIT);
    EXPECT_EQ(Engine::getInstance()->getDiskCount(BLACK), 4);
    EXPECT_EQ(scene->getDiskCountLabel(1)->getString(), "4");
    EXPECT_EQ(shownMarks(scene), 3);  // white's answers to any opening
    // 0.25 s is exactly 16 frames: greater-than waits one more.
    EXPECT_EQ(framesUntilLeaving(scene, GameScene::USER_WAIT), 17);
    EXPECT_EQ(scene->getTurnState(), GameScene::USER_TURN);
}

struct Wait {
    int state, next, frames;
};

// Steps through the waits, each counted in frames of 1/64 s from the state's entry.
void expectWaits(GameStage& stage, GameScene* scene, const std::vector<Wait>& waits) {
    for (const Wait& w : waits) {
        EXPECT_EQ(stage.framesUntilLeaving(scene, w.state), w.frames) << "state " << w.state;
        EXPECT_EQ(scene->getTurnState(), w.next) << "after state " << w.state;
        if (w.next == GameScene::PASS_HOLD) {
            Dialog* pass = openDialog(scene);
            ASSERT_NE(pass, nullptr);
            EXPECT_EQ(pass->getKind(), 0);
            EXPECT_EQ(pass->getZOrder(), Dialog::Z_ORDER);
            EXPECT_NE(fw::Harness::findLabel(pass, english("pass")), nullptr);
        }
    }
}

TEST_F(TurnLoop, TheComputerPassesAfterThePlayersMoveThenThePlayerEndsTheGame) {
    GameScene* scene = startGame();
    putPosition(scene, kTwoEdges);
    ASSERT_EQ(scene->getTurnState(), GameScene::USER_TURN);
    EXPECT_EQ(shownMarks(scene), 2);
    tapCell(scene, 0);
    EXPECT_EQ(scene->getTurnState(), GameScene::PASS_WAIT);
    expectWaits(*this, scene,
                {
                    {GameScene::PASS_WAIT, GameScene::PASS_SHOW, 20},  // 0.3 s = 19.2 frames
                    {GameScene::PASS_SHOW, GameScene::PASS_HOLD, 1},
                    {GameScene::PASS_HOLD, GameScene::USER_WAIT, 52},  // 0.8 s = 51.2 frames
                    {GameScene::USER_WAIT, GameScene::USER_TURN, 17},  // 16 frames, then one more
                });
    EXPECT_EQ(Engine::getInstance()->turnColor, BLACK);
    EXPECT_EQ(shownMarks(scene), 1);  // fresh marks for the player
    h.advance(0.25f);
    EXPECT_EQ(openDialog(scene), nullptr);  // the pass message has faded out

    tapCell(scene, 7 * 8);
    EXPECT_EQ(scene->getTurnState(), GameScene::OVER_WAIT);
    expectWaits(*this, scene, {{GameScene::OVER_WAIT, GameScene::RESULT_SHOWN, 45}});  // 44.8
    h.advance(3);
    EXPECT_EQ(scene->getTurnState(), GameScene::RESULT_SHOWN);
    EXPECT_EQ(GameData::getInstance()->getGames(), 1);  // the end-of-game step ran once
    EXPECT_EQ(fw::Harness::findAll<ResultDialog>(scene).size(), 1u);
    EXPECT_EQ(soundNames(), (std::vector<std::string>{"sound/tap.ogg", "sound/pass.ogg",
                                                      "sound/tap.ogg", "sound/win.ogg"}));
}

TEST_F(TurnLoop, ThePlayerPassesAfterTheComputersMoveThenTheComputerEndsTheGame) {
    GameData::getInstance()->colorToggle = 1;
    GameScene* scene = startGame();
    putPosition(scene, kTwoEdges);
    expectWaits(*this, scene,
                {
                    // The opening wait: 0.9 s less the frame that ran with the scene.
                    {GameScene::COM_WAIT, GameScene::COM_MOVE, 57},
                    {GameScene::COM_MOVE, GameScene::PASS_WAIT, 1},
                    {GameScene::PASS_WAIT, GameScene::PASS_SHOW, 20},
                    {GameScene::PASS_SHOW, GameScene::PASS_HOLD, 1},
                    {GameScene::PASS_HOLD, GameScene::COM_WAIT, 52},
                    {GameScene::COM_WAIT, GameScene::COM_MOVE, 26},  // 0.4 s = 25.6 frames
                    {GameScene::COM_MOVE, GameScene::OVER_WAIT, 1},
                    {GameScene::OVER_WAIT, GameScene::RESULT_SHOWN, 45},
                });
    EXPECT_EQ(shownMarks(scene), 0);
    EXPECT_EQ(Engine::getInstance()->getDiskCount(BLACK), 16);
    EXPECT_EQ(scene->getDiskCountLabel(0)->getString(), "0");
    EXPECT_EQ(scene->getDiskCountLabel(1)->getString(), "16");
    EXPECT_EQ(soundNames(), (std::vector<std::string>{"sound/tap.ogg", "sound/pass.ogg",
                                                      "sound/tap.ogg", "sound/lose.ogg"}));
}

TEST_F(TurnLoop, TapsOutsideThePlayersTurnOrOnIllegalSquaresChangeNothing) {
    GameData::getInstance()->colorToggle = 1;
    GameScene* scene = startGame();
    auto position = [] {
        std::vector<int> cells;
        for (int i = 0; i < 64; ++i) cells.push_back(Engine::getInstance()->getDisk(i % 8, i / 8));
        return cells;
    };
    // During the computer's wait, on a square that would be legal for black.
    std::vector<int> before = position();
    tapCell(scene, 2 * 8 + 3);
    EXPECT_EQ(position(), before);
    EXPECT_EQ(scene->getTurnState(), GameScene::COM_WAIT);
    EXPECT_EQ(framesUntilLeaving(scene, GameScene::COM_WAIT), 57);  // the wait went on
    h.step();
    // During USER_WAIT.
    ASSERT_EQ(scene->getTurnState(), GameScene::USER_WAIT);
    before = position();
    for (int cell = 0; cell < 64; ++cell) tapCell(scene, cell);
    EXPECT_EQ(position(), before);
    framesUntilLeaving(scene, GameScene::USER_WAIT);
    ASSERT_EQ(scene->getTurnState(), GameScene::USER_TURN);
    // In the player's turn, every illegal square: occupied or without a flip.
    size_t soundsBefore = sounds.size();
    for (int cell = 0; cell < 64; ++cell)
        if (!Engine::getInstance()->isCanFlip(cell % 8, cell / 8)) tapCell(scene, cell);
    EXPECT_EQ(position(), before);
    EXPECT_EQ(scene->getTurnState(), GameScene::USER_TURN);
    EXPECT_EQ(sounds.size(), soundsBefore);
    EXPECT_FALSE(scene->isUndoable());
}

// The player's first legal square, as the marks show it.
int firstMarkedCell(GameScene* scene) {
    for (int cell = 0; cell < 64; ++cell) {
        fw::Node* mark = scene->getBoardLayer()->getChildByTag(BoardLayer::MARK_TAG + cell);
        if (mark && mark->isVisible()) return cell;
    }
    return -1;
}

// Moves, and waits for the computer's reply and the player's next turn.
void playAndWait(GameStage& stage, GameScene* scene) {
    stage.tapCell(scene, firstMarkedCell(scene));
    ASSERT_EQ(scene->getTurnState(), GameScene::COM_WAIT);
    stage.framesUntilLeaving(scene, GameScene::COM_WAIT);
    stage.framesUntilLeaving(scene, GameScene::COM_MOVE);
    stage.framesUntilLeaving(scene, GameScene::USER_WAIT);
    ASSERT_EQ(scene->getTurnState(), GameScene::USER_TURN);
}

TEST_F(TurnLoop, UndoTakesBackOneMoveASecondUndoIsRefusedUntilTheNextMove) {
    GameScene* scene = startGame();
    auto undo = [&] { scene->onButton(1); };
    Engine* engine = Engine::getInstance();

    undo();  // nothing to take back: nothing happens
    EXPECT_EQ(openDialog(scene), nullptr);
    EXPECT_TRUE(sounds.empty());

    playAndWait(*this, scene);
    playAndWait(*this, scene);
    EXPECT_EQ(engine->getDiskCount(BLACK) + engine->getDiskCount(WHITE), 8);
    sounds.clear();
    undo();  // the player's second move and the computer's reply
    EXPECT_EQ(engine->getDiskCount(BLACK) + engine->getDiskCount(WHITE), 6);
    EXPECT_EQ(soundNames(), (std::vector<std::string>{"sound/cancel.ogg"}));
    EXPECT_FALSE(scene->isUndoable());
    EXPECT_EQ(scene->getDiskCountLabel(0)->getString(), std::to_string(engine->getDiskCount(BLACK)));
    int legal = 0;
    for (int cell = 0; cell < 64; ++cell) legal += engine->isCanFlip(cell % 8, cell / 8);
    EXPECT_EQ(shownMarks(scene), legal);
    EXPECT_GT(legal, 0);

    sounds.clear();
    undo();  // refused: "undo_error" with one "ok"
    EXPECT_EQ(engine->getDiskCount(BLACK) + engine->getDiskCount(WHITE), 6);
    Dialog* refusal = openDialog(scene);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->getKind(), 3);
    EXPECT_NE(fw::Harness::findLabel(refusal, english("undo_error")), nullptr);
    EXPECT_EQ(soundNames(), (std::vector<std::string>{"sound/decide.ogg"}));
    // The dialog swallows taps on the board; its button closes it.
    tapCell(scene, firstMarkedCell(scene));
    EXPECT_EQ(engine->getDiskCount(BLACK) + engine->getDiskCount(WHITE), 6);
    h.advance(0.25f);
    h.tapNode(refusal->getButton(0));
    EXPECT_EQ(refusal->getTag(), Dialog::CLOSING_TAG);
    h.advance(0.25f);
    EXPECT_EQ(openDialog(scene), nullptr);
    EXPECT_EQ(fw::Harness::findAll<Dialog>(scene).size(), 0u);

    playAndWait(*this, scene);  // a new move: undo works again
    undo();
    EXPECT_EQ(engine->getDiskCount(BLACK) + engine->getDiskCount(WHITE), 6);
    EXPECT_EQ(openDialog(scene), nullptr);
}

TEST_F(TurnLoop, TheBackKeyAsksToLeaveInThePlayersTurnOnlyAndASecondBackAnswersNo) {
    GameScene* scene = startGame();
    h.pressBack();
    Dialog* question = openDialog(scene);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getKind(), 2);
    EXPECT_NE(fw::Harness::findLabel(question, english("destory_game")), nullptr);
    h.advance(0.25f);
    h.pressBack();  // answers "no"
    EXPECT_EQ(question->getTag(), Dialog::CLOSING_TAG);
    EXPECT_EQ(soundNames(), (std::vector<std::string>{"sound/decide.ogg", "sound/decide.ogg"}));
    h.advance(0.25f);
    EXPECT_EQ(fw::Harness::findAll<Dialog>(scene).size(), 0u);
    EXPECT_NE(fw::Harness::findFirst<GameScene>(h.runningScene()), nullptr);

    // The computer's turn and a pass: the back key does nothing.
    tapCell(scene, firstMarkedCell(scene));
    sounds.clear();
    for (int state : {GameScene::COM_WAIT, GameScene::USER_WAIT}) {
        while (scene->getTurnState() != state) h.step();
        h.pressBack();
        EXPECT_EQ(openDialog(scene), nullptr) << state;
    }
    stepUntil(scene, GameScene::USER_TURN);
    putPosition(scene, kTwoEdges);
    tapCell(scene, 0);
    stepUntil(scene, GameScene::PASS_HOLD);
    h.pressBack();
    Dialog* pass = openDialog(scene);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->getKind(), 0);
    EXPECT_EQ(fw::Harness::findAll<Dialog>(scene).size(), 1u);
    EXPECT_EQ(soundNames(), (std::vector<std::string>{"sound/tap.ogg", "sound/tap.ogg",
                                                      "sound/pass.ogg"}));
}

TEST_F(TurnLoop, LeavingTheGameByYesGoesHomeAndSavesNothingOfIt) {
    GameScene* scene = startGame();
    tapCell(scene, firstMarkedCell(scene));
    while (scene->getTurnState() != GameScene::USER_TURN) h.step();
    scene->onButton(0);  // home
    Dialog* question = openDialog(scene);
    ASSERT_NE(question, nullptr);
    h.advance(0.25f);
    h.tapNode(question->getButton(0));  // yes
    h.advance(0.5f);
    EXPECT_EQ(fw::Harness::findFirst<GameScene>(h.runningScene()), nullptr);
    EXPECT_NE(fw::Harness::findFirst<TitleScene>(h.runningScene()), nullptr);
    EXPECT_EQ(GameData::getInstance()->getGames(), 0);
}

// Frames a host draws: steps while the director has one pending; the frames, or -1 when the
// scene never settles.
int framesWhilePending(fw::Harness& h) {
    fw::Director* director = fw::Director::getInstance();
    for (int frames = 0; frames < 2000; ++frames) {
        if (!director->isFramePending()) return frames;
        h.step();
    }
    return -1;
}

TEST_F(TurnLoop, TheWaitingBoardAndTheResultDrawNothingAndAMoveDrawsEveryFrameUntilTheTurnIsBack) {
    GameScene* scene = startGame();
    ASSERT_NE(scene, nullptr);
    EXPECT_GE(framesWhilePending(h), 0) << "the board waiting for the player keeps drawing";
    EXPECT_EQ(scene->getTurnState(), GameScene::USER_TURN);

    // The player's move: the flip, the computer's wait, its move and flips and the player's
    // wait are drawn in one run of frames, and the board is still again on the player's turn.
    tapCell(scene, 2 * 8 + 3);
    const int frames = framesWhilePending(h);
    EXPECT_EQ(scene->getTurnState(), GameScene::USER_TURN);
    const float waits = GameScene::COM_DELAY + GameScene::USER_DELAY;
    EXPECT_GE(frames, static_cast<int>(waits / h.getFrameDelta()));

    // The last move: the wait for the result and its dialog are drawn, then nothing.
    putPosition(scene, kOneEdge);
    EXPECT_GE(framesWhilePending(h), 0);
    tapCell(scene, 0);
    EXPECT_GE(framesWhilePending(h), static_cast<int>(GameScene::OVER_DELAY / h.getFrameDelta()));
    EXPECT_EQ(scene->getTurnState(), GameScene::RESULT_SHOWN);
    EXPECT_EQ(fw::Harness::findAll<ResultDialog>(scene).size(), 1u);
}

// A whole game by the player's first marked square each turn, with the computer's search
// on the game's thread or beside the frames: the same game, and on the game's thread the
// move lands in the frame that asked for it. The frames go on while the computer thinks.
TEST_F(TurnLoop, TheSearchBesideTheFramesPlaysTheSameGameAsOnTheGamesThread) {
    constexpr int LEVEL = 30;
    constexpr std::uint32_t SEED = 5;
    struct Played {
        std::vector<int> record;
        int thinkingFrames = 0;
    };
    auto play = [&](bool beside) {
        Engine::setBackgroundSearch(beside);
        gameSearchContext().random.seed(SEED);
        srand48(SEED);
        GameData::getInstance()->colorToggle = 0;  // the player is black
        GameData::getInstance()->currentLevel = LEVEL;
        GameScene* scene = startGame();
        Played played;
        for (int frames = 0; scene->getTurnState() != GameScene::RESULT_SHOWN; ++frames) {
            if (frames > 100000) {
                ADD_FAILURE() << "the game never ends";
                break;
            }
            if (scene->getTurnState() == GameScene::USER_TURN) {
                tapCell(scene, firstMarkedCell(scene));
                continue;
            }
            h.step();
            played.thinkingFrames += scene->getTurnState() == GameScene::COM_THINKING;
        }
        Engine* engine = Engine::getInstance();
        for (int row = 0; row < 2; ++row) {
            played.record.insert(played.record.end(), engine->gameRecord[row],
                                 engine->gameRecord[row] + Engine::RECORD_PAIRS);
        }
        Engine::setBackgroundSearch(false);
        return played;
    };
    const Played here = play(false);
    const Played beside = play(true);
    EXPECT_EQ(here.thinkingFrames, 0);
    EXPECT_EQ(beside.record, here.record);
    EXPECT_GT(std::count_if(here.record.begin(), here.record.end(),
                            [](int square) { return square != NO_MOVE; }),
              40);
}

}  // namespace
