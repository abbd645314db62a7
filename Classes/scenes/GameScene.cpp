/*
 * Plays one game on screen: the shared Engine holds the position and the rules, while this layer
 * keeps the turn state, one running time and a copy of the discs last shown. init starts the
 * engine's game and settles the player's colour before it builds the view, because counters and
 * marks read that colour. Moves then arrive by two paths, onBoard for a tap and update for the
 * computer, and both play the move in the engine, call updateBoard, set elapsed to zero and let
 * nextStateAfterMove choose what follows. When the game is over, update calls finishGame, whose
 * dialog hands control to onResult.
 */
#include "scenes/GameScene.h"

#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/LocalizedString.h"
#include "data/Utility.h"
#include "engine/Engine.h"
#include "fw/ColorLayer.h"
#include "fw/EventDispatcher.h"
#include "fw/Image.h"
#include "fw/Label.h"
#include "fw/Menu.h"
#include "fw/MenuItem.h"
#include "fw/NineSliceSprite.h"
#include "fw/RenderTexture.h"
#include "fw/Scene.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "fw/String.h"
#include "fw/KeyListener.h"
#include "platform/GameKitHelper.h"
#include "platform/NendIconModuleAB.h"
#include "platform/Platform.h"
#include "scenes/BoardLayer.h"
#include "scenes/Dialog.h"
#include "scenes/GameSound.h"
#include "scenes/Layout.h"
#include "scenes/ResultDialog.h"
#include "scenes/TitleScene.h"

namespace {

const std::string& text(const char* key) {
    return LocalizedString::getInstance()->getValueForKey(key);
}

fw::Label* inkLabel(const std::string& s, float size, fw::Vec2 position) {
    fw::Label* label = fw::Label::create(s, layout::FONT, size);
    label->setColor(layout::INK);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(position);
    return label;
}

// The image is picked by getRectFilename for a size of 80 units, then stretched to the size asked
// for. The result is null when the image cannot be made, so callers test it before they add
// children.
fw::NineSliceSprite* whiteBox(fw::Size size) {
    const float u = layout::unit();
    fw::NineSliceSprite* box =
        fw::NineSliceSprite::create(Utility::getInstance()->getRectFilename(80 * u));
    if (!box) return nullptr;
    box->setPreferredSize(size);
    box->setColor(layout::WHITE);
    return box;
}

// A home or undo button face: box, icon and caption.
fw::Node* buttonImage(const char* icon, const char* captionKey, fw::Rgb tint) {
    const float u = layout::unit();
    fw::NineSliceSprite* box = whiteBox({84 * u, 92 * u});
    if (!box) return nullptr;
    box->setColor(tint);
    if (fw::Sprite* sprite = fw::Sprite::createWithFrameName(icon)) {
        sprite->setPosition(42 * u, 56 * u);
        sprite->setScale(u);
        sprite->setColor(layout::INK);
        box->addChild(sprite);
    }
    box->addChild(inkLabel(text(captionKey), 16 * u, {42 * u, 12 * u}));
    return box;
}

}  // namespace

fw::Scene* GameScene::createScene() {
    fw::Scene* scene = fw::Scene::create();
    if (GameScene* layer = GameScene::create()) scene->addChild(layer);
    return scene;
}

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    return fw::finishCreate(scene, scene->init());
}

GameScene::GameScene() {
    // -1 means that nothing has been sent to the board for this cell yet. updateBoard compares
    // against this copy, so it must be filled before init makes the first refresh.
    for (int& d : shownDisks) d = -1;
    GameData::getInstance()->playedGame = true;
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    fw::SpriteFrameCache::getInstance()->addSheet("Game.plist");

    Engine* engine = Engine::getInstance();
    GameData* data = GameData::getInstance();
    engine->newGame();
    // The player alternates colours from game to game, starting with black.
    if (data->colorToggle == 0) {
        engine->userColor = BLACK;
        turnState = USER_TURN;
        data->colorToggle = 1;
    } else {
        engine->userColor = WHITE;
        // The negative start is added up like any other time, so the longer pause before an
        // opening move needs no state of its own: COM_WAIT ends once elapsed has climbed from -0.5
        // past 0.4.
        elapsed = COM_OPENING_HEAD_START;
        turnState = COM_WAIT;
        data->colorToggle = 0;
    }
    // The engine's side is derived from userColor, so this must come after the branch above has
    // set it.
    engine->setLevel(2 - engine->userColor, data->currentLevel);

    const fw::Size window = layout::window();
    addChild(fw::ColorLayer::create(fw::Rgba(layout::BACKGROUND, 255), window));

    boardLayer = BoardLayer::create(fw::Rgba(layout::CELL, 255), fw::Rgba(layout::BACKGROUND, 255),
                                     {602, 602}, 2, [this](int cell) { onBoard(cell); });
    // A board that could not be made is tolerated here, and updateBoard tests the pointer again
    // before each use.
    if (boardLayer) {
        boardLayer->setAnchorPoint({0.5f, 0.5f});
        boardLayer->setPosition(window.width / 2, window.height / 2);
        addChild(boardLayer);
    }

    createMenu();
    // The counters must exist before updateBoard, which writes the first real counts into their
    // labels.
    createDiskCounter();
    updateBoard(-1);
    scheduleUpdate();
    return true;
}

void GameScene::createDiskCounter() {
    const float u = layout::unit();
    const fw::Size window = layout::window();
    const fw::Vec2 centre(window.width / 2, window.height / 2);
    Engine* engine = Engine::getInstance();
    // Index 0 is the player's counter and index 1 the computer's; updateBoard fills the labels in
    // the same order. A box that fails leaves its label null, which updateBoard also allows for.
    for (int k = 0; k < 2; ++k) {
        fw::NineSliceSprite* box = whiteBox({180 * u, 72 * u});
        if (!box) continue;
        box->setPosition(centre + fw::Vec2(-212 * u, k == 0 ? -355 * u : 355 * u));
        addChild(box);
        const int color = k == 0 ? engine->userColor : engine->getOpponentColor(engine->userColor);
        if (fw::Sprite* disk = fw::Sprite::createWithFrameName(
                color == WHITE ? "disk_count_white.png" : "disk_count_black.png")) {
            disk->setPosition(40 * u, 36 * u);
            disk->setScale(u);
            box->addChild(disk);
        }
        diskCountLabel[k] = inkLabel("2", 50 * u, {120 * u, 35 * u});
        box->addChild(diskCountLabel[k]);
    }
    if (fw::NineSliceSprite* box = whiteBox({180 * u, 72 * u})) {
        box->setPosition(centre + fw::Vec2(212 * u, -355 * u));
        addChild(box);
        // The localized text itself is the format string, so each translation must keep a
        // placeholder that fits one integer.
        box->addChild(inkLabel(
            fw::formatString(text("level").c_str(), GameData::getInstance()->currentLevel),
            50 * u, {90 * u, 35 * u}));
    }
}

void GameScene::createMenu() {
    const float u = layout::unit();
    static const char* const icons[2] = {"icon_home.png", "icon_undo.png"};
    static const char* const captions[2] = {"home", "undo"};
    const fw::Vec2 positions[2] = {{160 * u, 365 * u}, {258 * u, 365 * u}};
    std::vector<fw::MenuItem*> items;
    for (int i = 0; i < 2; ++i) {
        // An item gets two separately built faces, normal and pressed, which differ only in the
        // tint of the box.
        fw::MenuItem* item = fw::MenuItem::create(
            buttonImage(icons[i], captions[i], layout::WHITE),
            buttonImage(icons[i], captions[i], layout::PRESSED),
            [this, i](fw::MenuItem*) { onButton(i); });
        item->setPosition(positions[i]);
        items.push_back(item);
    }
    addChild(fw::Menu::create(items));
}

// A move code is 10 * (row + 1) + (column + 1), counted from zero: column 3, row 2 gives 34, and
// 34 % 10 - 1 = 3 and 34 / 10 - 1 = 2 lead back to it. Only cells that differ from shownDisks are
// sent to the board, so discs that did not change are not turned over.
void GameScene::updateBoard(int m) {
    Engine* engine = Engine::getInstance();
    // Playable cells are marked only while the player is to move. The engine must therefore have
    // played or passed before this is called, or the marks would belong to the wrong side.
    const bool marks = engine->userColor == engine->turnColor;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int i = y * 8 + x;
            const int d = engine->getDisk(x, y);
            if (d != shownDisks[i]) {
                // The placed disc shows at once; the flipped ones turn over.
                const bool placed = m >= 0 && x == m % 10 - 1 && y == m / 10 - 1;
                // With -1, as after an undo or a pass, the last argument is false for every cell,
                // so changed discs are replaced without turning over.
                if (boardLayer) boardLayer->setDisk(x, y, d, m >= 0 && !placed);
                shownDisks[i] = d;
            }
            const bool shown = marks && engine->isCanFlip(x + 10 * y + 11);
            if (boardLayer) boardLayer->setCanFlip(x, y, shown, m != -1);
        }
    }
    const int user = engine->userColor;
    if (diskCountLabel[0]) diskCountLabel[0]->setString(std::to_string(engine->getDiskCount(user)));
    if (diskCountLabel[1])
        diskCountLabel[1]->setString(
            std::to_string(engine->getDiskCount(engine->getOpponentColor(user))));
}

// Reads turnColor as the side to move next, so the move must already be in the engine. The end of
// the game is tested first, because a finished game also leaves that side without a move and would
// otherwise be announced as a pass.
void GameScene::nextStateAfterMove(bool computerMoved) {
    Engine* engine = Engine::getInstance();
    if (engine->isGameOver())
        turnState = OVER_WAIT;
    else if (engine->isCanPlay(engine->turnColor))
        turnState = computerMoved ? USER_WAIT : COM_WAIT;
    else
        turnState = PASS_WAIT;
}

bool GameScene::wantsUpdate() const {
    return turnState != USER_TURN && turnState != RESULT_SHOWN && turnState != DROPPED;
}

void GameScene::update(float dt) {
    // All waits share this one time. A step that starts a new wait sets it to zero, so the time
    // spent on a long search does not shorten the pause after the computer's move.
    elapsed += dt;
    Engine* engine = Engine::getInstance();
    switch (turnState) {
        case COM_WAIT:
            if (elapsed > COM_DELAY) turnState = COM_MOVE;
            break;
        case COM_MOVE:
            engine->startCom();
            turnState = COM_THINKING;
            // Without a worker thread the move is ready in this same frame.
            [[fallthrough]];
        case COM_THINKING: {
            // With no search under way there is no move to wait for, so the loop ends instead of
            // polling on.
            if (!engine->isComStarted()) {
                turnState = DROPPED;
                break;
            }
            if (!engine->isComReady()) break;
            // The returned code has the same form as the one onBoard builds, since updateBoard
            // decodes both.
            const int m = engine->finishCom();
            GameSound::play(GameSound::TAP);
            updateBoard(m);
            elapsed = 0;
            nextStateAfterMove(true);
            break;
        }
        case USER_WAIT:
            if (elapsed > USER_DELAY) turnState = USER_TURN;
            break;
        case PASS_WAIT:
            if (elapsed > PASS_DELAY) turnState = PASS_SHOW;
            break;
        case PASS_SHOW:
            GameSound::play(GameSound::PASS);
            openDialog("pass", 0, 40 * layout::unit(), nullptr);
            // Restarting the time here makes the hold count from the moment the message appears,
            // not from the move before it. The dialog has no callback; PASS_HOLD closes it.
            elapsed = 0;
            turnState = PASS_HOLD;
            break;
        case PASS_HOLD:
            if (elapsed > PASS_HOLD_TIME) {
                closeDialog(DIALOG_FADE);
                engine->pass();
                if (engine->turnColor == engine->userColor) {
                    // No disc changed, but the turn has come back to the player, so the refresh is
                    // needed to bring up the marks of the playable cells.
                    updateBoard(-1);
                    turnState = USER_WAIT;
                } else {
                    turnState = COM_WAIT;
                }
                elapsed = 0;
            }
            break;
        case OVER_WAIT:
            if (elapsed > OVER_DELAY) {
                // The state moves on before finishGame runs, so the game is counted and submitted
                // once, even if the result dialog cannot be made.
                turnState = RESULT_SHOWN;
                finishGame();
            }
            break;
        default:
            break;
    }
}

// Cells are numbered row by row: cell 19 is column 3, row 2, and becomes move code 34. A tap out
// of turn, out of range or on a cell that flips nothing returns before any state is touched.
void GameScene::onBoard(int cell) {
    if (turnState != USER_TURN || cell < 0 || cell >= 64) return;
    const int x = cell % 8, y = cell / 8;
    Engine* engine = Engine::getInstance();
    if (!engine->isCanFlip(x, y)) return;
    undoable = true;
    engine->playUser(x, y);
    if (GameData::getInstance()->sound) GameSound::play(GameSound::TAP);
    updateBoard(x + 10 * y + 11);
    elapsed = 0;
    nextStateAfterMove(false);
}

void GameScene::onButton(int button) {
    if (button == 0) {
        destoryGame();
        return;
    }
    if (button != 1 || turnState != USER_TURN) return;
    Engine* engine = Engine::getInstance();
    // undoable is set by each move of the player and cleared by a successful undo, so a second
    // undo in a row is refused with a message while the engine still has moves to take back.
    // Before the first move neither branch applies and the button does nothing.
    if (undoable) {
        if (engine->undo()) {
            GameSound::play(GameSound::CANCEL);
            undoable = false;
            updateBoard(-1);
        }
    } else if (engine->isCanUndo()) {
        GameSound::play(GameSound::DECIDE);
        openDialog("undo_error", 3, 30 * layout::unit(), [this](int) {
            GameSound::play(GameSound::DECIDE);
            closeDialog(DIALOG_FADE);
        });
    }
}

void GameScene::destoryGame() {
    // The home button comes here without a check of its own, so this test is what keeps it from
    // acting during the computer's turn or a pass.
    if (turnState != USER_TURN) return;
    GameSound::play(GameSound::DECIDE);
    openDialog("destory_game", 2, 30 * layout::unit(), [this](int answer) {
        GameSound::play(GameSound::DECIDE);
        if (answer == 0) {
            GameSound::play(GameSound::DECIDE);
            leaveTo(TitleScene::createScene);
        } else {
            closeDialog(DIALOG_FADE);
        }
    });
}

void GameScene::openDialog(const char* key, int kind, float fontSize,
                           std::function<void(int)> callback) {
    Dialog* dialog = Dialog::create(text(key), kind, std::move(callback), fontSize);
    if (!dialog) return;
    dialog->fadeIn(DIALOG_FADE);
    // All dialogs of this screen share one tag, by which closeDialog, onResult and the back key
    // find them. At most one should therefore be open at a time.
    addChild(dialog, Dialog::Z_ORDER, Dialog::TAG);
}

void GameScene::closeDialog(float seconds) {
    // Finding no dialog is harmless, so a pass still goes through when its message could not be
    // created.
    if (auto* dialog = dynamic_cast<Dialog*>(getChildByTag(Dialog::TAG))) dialog->fadeOut(seconds);
}

bool GameScene::leaveTo(const std::function<fw::Scene*()>& build) {
    // build is captured by reference, so the builder has to run inside replaceScene, before this
    // call returns.
    return fw::Director::getInstance()->replaceScene([&build] { return layout::fadeTo(build()); });
}

void GameScene::onEnter() {
    Layer::onEnter();
    keys.listen(this, fw::KeyListener::create([this](fw::KeyCode key, fw::Event* e) {
        onKeyReleased(key, e);
    }));
    NendIconModuleAB::hideNADIconView();
}

void GameScene::onExit() {
    // A search still running for this game is dropped, never played into the next one.
    if (turnState == COM_THINKING) {
        Engine::getInstance()->cancelCom();
        turnState = DROPPED;
    }
    keys.stop();
    Layer::onExit();
    NendIconModuleAB::hideNADIconView();
}

void GameScene::onKeyReleased(fw::KeyCode key, fw::Event*) {
    if (key != fw::KeyCode::Back || turnState != USER_TURN) return;
    // Questions and messages can be open during the player's turn; without this test the back key
    // would stack a second dialog under the same tag.
    if (dynamic_cast<Dialog*>(getChildByTag(Dialog::TAG))) return;
    destoryGame();
}

void GameScene::finishGame() {
    GameData* data = GameData::getInstance();
    Engine* engine = Engine::getInstance();
    data->addGame();
    GameKitHelper::submitLeaderboardGames(data->getGames());

    levelUp = false;
    const int top = data->highestLevel;
    const int level = data->currentLevel;
    const int b = engine->getDiskCount(BLACK), w = engine->getDiskCount(WHITE);
    const bool userIsWhite = engine->userColor == WHITE;
    // Only a strict majority wins. A white player with 34 discs against 30 wins, while 32 to 32
    // counts as no win: nothing is unlocked and the losing sound plays.
    const bool win = userIsWhite ? w > b : b > w;
    if (win) data->setDisk(level, b, w);
    // Only a win at the highest open level opens the next one. With top and level both 5, and 5
    // not the last, level 5 is submitted, highestLevel becomes 6 and levelUp is set, while
    // currentLevel stays 5 until the player chooses to play on.
    if (top == level && top != GameData::LEVEL_COUNT) {
        if (win) {
            GameKitHelper::submitLeaderboardLevel(top);
            data->highestLevel = top + 1;
            levelUp = true;
            GameKitHelper::submitLeaderboardStar(data->getStarAll());
        }
    } else if (win) {
        // Reached by winning an easier level again or by winning the last one. No level opens, but
        // the star total is sent after setDisk has stored the new counts.
        GameKitHelper::submitLeaderboardStar(data->getStarAll());
    }
    // The result is kept before it is shown: a kill after this loses nothing the player saw.
    data->save();
    GameSound::play(win ? GameSound::WIN : GameSound::LOSE);

    ResultDialog* dialog = ResultDialog::create(userIsWhite ? 1 : 0, b, w, level, levelUp,
                                                [this](int choice) { onResult(choice); });
    if (!dialog) return;
    dialog->fadeIn(DIALOG_FADE);
    addChild(dialog, Dialog::Z_ORDER, Dialog::TAG);
}

void GameScene::onResult(int choice) {
    // A share in progress keeps the screen.
    if (tweeting) return;
    auto* dialog = dynamic_cast<ResultDialog*>(getChildByTag(Dialog::TAG));
    GameSound::play(GameSound::DECIDE);
    switch (choice) {
        case ResultDialog::PLAY: {
            // Only the change that is taken moves the level on (one change a frame).
            const bool nextLevel = levelUp;
            // The level must rise before createScene, because the new scene's init reads
            // currentLevel for the engine and the level box. If another scene change came first,
            // the builder does not run and the dialog stays up.
            const bool leaving = leaveTo([nextLevel] {
                if (nextLevel) GameData::getInstance()->currentLevel += 1;
                return GameScene::createScene();
            });
            if (leaving && dialog) dialog->fadeOut(RESULT_FADE_OUT);
            break;
        }
        case ResultDialog::SHARE:
            if (dialog) {
                // The picture shows the final board without the dialog.
                dialog->setVisible(false);
                // The scene is drawn into the texture before tweet returns, so the dialog can be
                // shown again at once even if the file is written later.
                tweet();
                dialog->setVisible(true);
            }
            break;
        case ResultDialog::HOME:
            GameSound::play(GameSound::DECIDE);
            if (leaveTo(TitleScene::createScene) && dialog) dialog->fadeOut(RESULT_FADE_OUT);
            break;
        default:
            break;
    }
}

void GameScene::tweet() {
    tweeting = true;
    const fw::Size window = layout::window();
    fw::RenderTexture* texture =
        fw::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    // Every way out of tweet must end here, since onResult ignores all choices while tweeting is
    // set. The JPEG rate is a static setting of Image, so it is put back as well.
    auto finished = [this] {
        fw::Image::setImageToJPGRate(0);
        tweeting = false;
    };
    if (!texture) {
        finished();
        return;
    }
    texture->setPosition(window.width / 2, window.height / 2);
    texture->begin();
    if (fw::Scene* running = fw::Director::getInstance()->getRunningScene()) running->visit();
    texture->end();
    fw::Image::setImageToJPGRate(SCREENSHOT_RATE);

    // finished holds a plain this, so the callback carries a counted reference that keeps the
    // scene alive until the file is done.
    fw::RefPtr<GameScene> self(this);
    bool saving = texture->saveToFile(
        SCREENSHOT, fw::ImageFormat::JPEG,
        [self, finished](fw::RenderTexture*, const std::string& path) {
            Engine* engine = Engine::getInstance();
            const int p = engine->getDiskCount(engine->userColor);
            const int q = engine->getDiskCount(engine->getOpponentColor(engine->userColor));
            // p is the player's count and q the computer's: 40 to 24 picks the win text and 32 to
            // 32 the draw text. Each text is a format that takes level, p and q in this order.
            const char* key = p > q ? "tweet_win" : p == q ? "tweet_draw" : "tweet_lose";
            const std::string message = fw::formatString(
                text(key).c_str(), GameData::getInstance()->currentLevel, p, q);
            // A picture that could not be written is not shared as if it had been.
            if (!path.empty()) Platform::tweet(message, path);
            finished();
        });
    if (!saving) finished();
}
