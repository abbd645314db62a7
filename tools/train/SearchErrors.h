// How far a search lies from the exact values of solved positions: the error of its score,
// whether the move it chose is a best move, and the discs that move loses against the best.
#pragma once

#include <string>

#include "SolvedFile.h"

namespace train {

struct SearchOutcome {
    double score = 0;   // the search's score in discs for the side to move
    Square move = NO_MOVE;
    int moveExact = 0;  // the exact value of the chosen move
    bool best = false;  // the move's exact value is the position's
    double error = 0;   // |score - exact|
    int loss = 0;       // exact - moveExact
};

class SearchErrors {
  public:
    // A search score (128 per disc, a finished game's scored as the engine scores it) in discs.
    static double discs(int score);

    // The outcome of a search that scored `score` discs and chose `move` at `p`, counted in
    // the totals; the error is "" unless the move is not a legal move of p.
    std::string add(const SolvedPosition& p, double score, Square move, SearchOutcome& out);

    int positions() const { return positions_; }
    double meanAbsoluteError() const;
    double bestMovePercent() const;
    double meanLoss() const;

  private:
    int positions_ = 0;
    int bestMoves_ = 0;
    double errorSum_ = 0;
    long lossSum_ = 0;
};

}  // namespace train
