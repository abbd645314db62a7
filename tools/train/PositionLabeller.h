// Labels for generated positions: the exact final margin where the solver can afford it, a
// mid-game search value above that. The engine must have been started (startEngine); each
// position is put on its board as a new game, so a label depends on its position alone.
#pragma once

#include "PositionFile.h"

namespace train {

struct LabelSettings {
    int exactEmpties = 18;  // solved exactly at this many empty squares or fewer
    int searchDepth = 12;   // the depth of the search above them
};

class PositionLabeller {
  public:
    explicit PositionLabeller(LabelSettings settings) : settings_(settings) {}

    // The record with the side to move's score, its kind and depth; a side that must pass is
    // scored as the other side's position, a finished game by its final margin.
    PositionRecord label(const PositionRecord& r) const;

  private:
    LabelSettings settings_;
};

}  // namespace train
