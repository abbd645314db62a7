// Which labelled positions the search measure solves: validation positions only, so that no
// evaluation was fitted on them.
#pragma once

#include <vector>

#include "Labels.h"

namespace train {

class SolveSelection {
  public:
    // The first `count` validation positions of `labels` (in their order) with exactly
    // `empties` empty squares whose side to move has a legal move, one a game at most.
    static std::vector<GamePosition> pick(const std::vector<LabelRecord>& labels, int empties,
                                          int count);
};

}  // namespace train
