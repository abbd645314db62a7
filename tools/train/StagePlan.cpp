/*
 * Works out once, in the constructor, how each ply's evaluation is mixed from the listed stages,
 * so that later lookups only read a table. The engine's own buildPlyRecords picks each ply's
 * record, and the weights follow from where that record lies.
 */
#include "StagePlan.h"

#include <algorithm>

#include "ai/EvalStages.h"

namespace train {

bool StagePlan::valid(const std::vector<int>& plies) {
    if (plies.empty() || plies.front() < 0 || plies.back() >= MAX_PLY) return false;
    // Looks for a neighbouring pair that does not rise: 10, 20, 20 is refused at the second 20.
    return std::adjacent_find(plies.begin(), plies.end(), std::greater_equal<int>()) == plies.end();
}

StagePlan::StagePlan(std::vector<int> plies) : plies_(std::move(plies)) {
    std::vector<int> all = plies_;
    all.push_back(MAX_PLY);
    auto stageIndex = [&](int ply) {
        if (ply == MAX_PLY) return FINAL;
        return static_cast<int>(std::find(plies_.begin(), plies_.end(), ply) - plies_.begin());
    };
    // The engine's own ply-to-record map.
    std::array<int, MAX_PLY + 1> record{};
    std::array<bool, MAX_PLY + 1> isStage{};
    for (int s : all) isStage[s] = true;
    buildPlyRecords(all.data(), static_cast<int>(all.size()), record.data());
    for (int ply = 0; ply <= MAX_PLY; ++ply) {
        PlyMix& m = mixes_[ply];
        const int r = m.record = record[ply];
        if (isStage[r]) {
            m.lowerStage = stageIndex(r);
            m.upperStage = -1;
            m.lowerWeight = 1;
            m.upperWeight = 0;
            continue;
        }
        // r lies strictly between two stages.
        const auto above = std::upper_bound(all.begin(), all.end(), r);
        const int hi = *above, lo = *(above - 1);
        m.lowerStage = stageIndex(lo);
        m.upperStage = stageIndex(hi);
        // The nearer stage weighs more: between stages 20 and 28, record 22 takes 2/8 = 0.25 from
        // the upper and 0.75 from the lower.
        m.upperWeight = double(r - lo) / (hi - lo);
        m.lowerWeight = double(hi - r) / (hi - lo);
    }
}

}  // namespace train
