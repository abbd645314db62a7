// Our engine as the player of generated games: a fixed-depth mid-game search, solved exactly
// near the end. Each game starts from the same random seed, so that its moves depend on the
// game alone and not on the games before it in the process.
#pragma once

#include "PositionGenerator.h"

namespace train {

class EnginePlayer : public ContinuationPlayer {
  public:
    // The engine must have been started (startEngine).
    EnginePlayer(int depth, int exactEmpties) : depth_(depth), exactEmpties_(exactEmpties) {}

    void startGame(const GamePosition& p) override;
    Square choose(const GamePosition& p) override;
    void played(Square move) override;

  private:
    int depth_, exactEmpties_;
};

}  // namespace train
