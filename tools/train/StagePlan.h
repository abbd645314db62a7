// How a list of stage plies turns into the evaluation of each ply, as the engine's loader
// and evaluation do it: the ply's record (its own, or one shared between two plies), and
// the record's mix of the stage below and the stage above. Ply 60 is the implied final
// stage, which the engine builds itself and a fit does not change.
#pragma once

#include <array>
#include <vector>

#include "engine/Types.h"

namespace train {

struct PlyMix {
    int record;          // the record that evaluates the ply
    int lowerStage;      // index into the stage list, or FINAL for the ply-60 stage
    int upperStage;      // the same, or -1 for none
    double lowerWeight;  // shares of the two stages, summing to 1
    double upperWeight;
};

constexpr int FINAL = 1000;

class StagePlan {
  public:
    // Plies strictly increasing, all below 60, at least one.
    explicit StagePlan(std::vector<int> plies);

    const std::vector<int>& plies() const { return plies_; }
    int stageCount() const { return static_cast<int>(plies_.size()); }
    const PlyMix& mix(int ply) const { return mixes_[ply]; }

    static bool valid(const std::vector<int>& plies);

  private:
    std::vector<int> plies_;
    std::array<PlyMix, MAX_PLY + 1> mixes_{};
};

}  // namespace train
