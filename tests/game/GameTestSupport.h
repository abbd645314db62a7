// A headless stage for the game's screens: the harness with the built assets, the sprite
// sheets and the engine attached, fresh progress, English texts, a host that records what it
// is asked, and a recorder of the effect sounds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "RecordingHost.h"
#include "engine/Types.h"

class GameScene;

struct PlayedSound {
    std::string name;
    float volume;
};

class GameStage : public ::testing::Test {
  public:
    GameStage() : GameStage(fw::Size{640, 1136}) {}
    explicit GameStage(fw::Size frame);
    ~GameStage() override;

    // A new game scene run as the only scene; its layer.
    GameScene* startGame();
    GameScene* runningGame() const;
    // Puts 64 cells (row 0 first, ".", "x" black, "o" white) on the engine's board with `side`
    // to move and lets the scene go on from there in `state`.
    void putPosition(GameScene* scene, const char* rows, Color side, int userColor, int state);
    // Steps single frames until the scene's turn state differs from `state`; the number of
    // frames, or -1 after `limit` frames.
    int framesUntilLeaving(GameScene* scene, int state, int limit = 2000);
    // Plays a tap on a board cell (index y*8 + x).
    void tapCell(GameScene* scene, int cell);
    // The leaderboard submissions, in order, as "method(score)".
    std::vector<std::string> submissions() const;
    // The shares the host was asked for: text and picture path.
    std::vector<std::pair<std::string, std::string>> shares() const;
    std::vector<std::string> soundNames() const;

    fw::Harness h;
    RecordingHost host;  // after the harness, which empties the host's methods
    std::vector<PlayedSound> sounds;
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
