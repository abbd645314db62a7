#include "StagePlan.h"

#include <algorithm>

namespace train {

bool StagePlan::valid(const std::vector<int>& plies) {
    if (plies.empty() || plies.front() < 0 || plies.back() >= MAX_PLY) return false;
    return std::adjacent_find(plies.begin(), plies.end(), std::greater_equal<int>()) == plies.end();
}

StagePlan::StagePlan(std::vector<int> plies) : plies_(std::move(plies)) {
    std::vector<int> all = plies_;
    all.push_back(MAX_PLY);
    auto stageIndex = [&](int ply) {
        if (ply == MAX_PLY) return FINAL;
        return static_cast<int>(std::find(plies_.begin(), plies_.end(), ply) - plies_.begin());
    };
    // The ply-to-record map: below the first stage its record; between stages every second
    // ply counted down from the stage above has a record, shared with the ply below it.
    std::array<int, MAX_PLY + 1> record{};
    std::array<bool, MAX_PLY + 1> isStage{};
    for (int s : all) isStage[s] = true;
    const int first = all.front();
    for (int ply = 0; ply < first; ++ply) record[ply] = first;
    for (int s : all) record[s] = s;
    int current = MAX_PLY;
    for (int ply = MAX_PLY - 1; ply >= first; --ply) {
        if (isStage[ply]) {
            current = ply;
        } else if (current == ply + 2) {
            record[ply] = current = ply;
        } else {
            record[ply] = current;
        }
    }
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
        m.upperWeight = double(r - lo) / (hi - lo);
        m.lowerWeight = double(hi - r) / (hi - lo);
    }
}

}  // namespace train
