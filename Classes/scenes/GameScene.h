// The play screen: one game between the player and the computer at GameData's current level.
// It owns the board view, the disc counters, the level box and the home and undo buttons,
// runs the turn loop once per frame on one accumulated time, shows the pass message and the
// leave-game question, and at the end records the result and shows the result dialog.
#pragma once

#include <functional>

#include "fw/KeyCode.h"
#include "fw/Layer.h"
#include "fw/ListenerSlot.h"

namespace fw {
class Event;
class Label;
class Scene;
}  // namespace fw

class BoardLayer;

class GameScene : public fw::Layer {
  public:
    enum TurnState {
        COM_WAIT = 0,      // the computer is to move; wait until elapsed > 0.4 s
        COM_MOVE = 1,      // the computer moves in this frame
        USER_WAIT = 2,     // the player is to move; wait until elapsed > 0.25 s
        USER_TURN = 3,     // waiting for the player: taps, undo, home and back act only here
        PASS_WAIT = 4,     // the side to move must pass; wait until elapsed > 0.3 s
        PASS_SHOW = 5,     // the pass message goes up in this frame
        PASS_HOLD = 6,     // the message stays until elapsed > 0.8 s
        OVER_WAIT = 7,     // the game is over; wait until elapsed > 0.7 s
        RESULT_SHOWN = 8,  // the result dialog is up; the loop is done
        COM_THINKING = 9,  // the computer's search runs beside the frames; its move is
                           // played in the first frame that finds it ready
        DROPPED = 10,      // the computer's search was dropped (a new game began); the
                           // loop is done
    };
    static constexpr float COM_DELAY = 0.4f;
    static constexpr float USER_DELAY = 0.25f;
    static constexpr float PASS_DELAY = 0.3f;
    static constexpr float PASS_HOLD_TIME = 0.8f;
    static constexpr float OVER_DELAY = 0.7f;
    static constexpr float COM_OPENING_HEAD_START = -0.5f;  // the computer opens after 0.9 s
    static constexpr float DIALOG_FADE = 0.2f;
    static constexpr float RESULT_FADE_OUT = 0.3f;
    static constexpr const char* SCREENSHOT = "screenshot.jpg";
    static constexpr float SCREENSHOT_RATE = 1.3f;

    static fw::Scene* createScene();
    static GameScene* create();
    GameScene();

    bool init() override;
    void update(float dt) override;
    // Only the waits, moves and searches need the frames; the player's turn and the result
    // wait for input.
    bool wantsUpdate() const override;
    // Pushes the engine's position into the board and the counters; moveCode is the move
    // just played (its flipped discs turn over), or -1 for a plain refresh.
    void updateBoard(int moveCode);
    void createMenu();
    void createDiskCounter();
    // Asks whether to leave the game (in USER_TURN only).
    void destoryGame();
    // Captures the screen and shares the result.
    void tweet();
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(fw::KeyCode key, fw::Event* event);

    // What the scene's callbacks do: a tapped cell, button 0 (home) or 1 (undo), a choice of
    // the result dialog.
    void onBoard(int cell);
    void onButton(int button);
    void onResult(int choice);

    int getTurnState() const { return turnState; }
    float getElapsed() const { return elapsed; }
    bool isUndoable() const { return undoable; }
    bool isLevelUp() const { return levelUp; }
    bool isTweeting() const { return tweeting; }
    BoardLayer* getBoardLayer() const { return boardLayer; }
    fw::Label* getDiskCountLabel(int k) const { return diskCountLabel[k]; }

  private:
    // The end of the game: records the result, submits it and shows the result dialog.
    void finishGame();
    void nextStateAfterMove(bool computerMoved);
    void openDialog(const char* key, int kind, float fontSize, std::function<void(int)> callback);
    void closeDialog(float seconds);
    // Asks for the fade to the scene the builder makes; false when another change was asked
    // for first in this frame (then nothing is built).
    bool leaveTo(const std::function<fw::Scene*()>& build);

    int turnState = USER_TURN;
    float elapsed = 0;
    bool undoable = false;
    bool levelUp = false;
    bool tweeting = false;
    BoardLayer* boardLayer = nullptr;
    fw::Label* diskCountLabel[2] = {nullptr, nullptr};
    int shownDisks[64];
    fw::ListenerSlot keys;  // heard between onEnter and onExit
};
