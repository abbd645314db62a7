// The stage of the game screen's tests: the scene stage at frames of 1/64 s (so waits can be
// counted in frames), with the sprite sheets and the engine attached, English texts, and
// helpers that start a game, put a position on its board, tap cells and read what the host
// was asked.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SceneStage.h"
#include "engine/Types.h"

class GameScene;

class GameStage : public ::testing::Test, public SceneStage {
  public:
    GameStage() : GameStage(fw::Size{640, 1136}) {}
    explicit GameStage(fw::Size frame);

    // A new game scene run as the only scene; its layer.
    GameScene* startGame();
    GameScene* runningGame() const;
    // Puts 64 cells (row 0 first, ".", "x" black, "o" white) on the engine's board with black
    // to move, as if the running game had reached them, and shows them: the player keeps the
    // colour and the turn loop its state.
    void putPosition(GameScene* scene, const char* rows);
    // Steps single frames until the scene's turn state differs from `state`; the number of
    // frames, or -1 after `limit` frames.
    int framesUntilLeaving(GameScene* scene, int state, int limit = 2000);
    // Steps until the scene's turn state is `state`.
    void stepUntil(GameScene* scene, int state);
    // Plays a tap on a board cell (index y*8 + x).
    void tapCell(GameScene* scene, int cell);
    // The leaderboard submissions, in order, as "method(score)".
    std::vector<std::string> submissions() const;
    // The shares the host was asked for: text and picture path.
    std::vector<std::pair<std::string, std::string>> shares() const;
};

// The English text of a key.
std::string english(const char* key);

// Black takes b1 from the corner and white has no disc left: 8 to 0.
inline constexpr const char* kOneEdge =
    ".oxxxxxx"
    "........"
    "........"
    "........"
    "........"
    "........"
    "........"
    "........";
