/*
 * Scores a search's answer against a solved position and keeps running sums, from which the means
 * are taken on demand; with nothing counted they are 0.
 */
#include "SearchErrors.h"

#include <cmath>

#include "MoveListText.h"
#include "ai/Scores.h"

namespace train {

namespace {

constexpr double PERCENT = 100.0;

}  // namespace

double SearchErrors::discs(int score) {
    if (std::abs(score) >= FINISHED_SCORE_THRESHOLD) {
        // A finished game's score carries its margin on top of GAME_OVER_SCORE, so the margin is
        // taken from the absolute value and the sign put back.
        const int margin = std::abs(score) - GAME_OVER_SCORE;
        return score > 0 ? margin : -margin;
    }
    return static_cast<double>(score) / DISC_SCORE;
}

std::string SearchErrors::add(const SolvedPosition& p, double score, Square move,
                              SearchOutcome& out) {
    const MoveValue* chosen = nullptr;
    for (const MoveValue& m : p.moves) {
        if (m.move == move) chosen = &m;
    }
    // Returns before out or the totals are touched.
    if (chosen == nullptr) return "the search chose " + squareText(move) + ", not a legal move";
    out.score = score;
    out.move = move;
    out.moveExact = chosen->exact;
    // Compares values, not squares, so any of several equal moves counts as best. With exact 6 and
    // a chosen move worth 2, the loss is 4.
    out.best = chosen->exact == p.exact;
    out.error = std::abs(score - p.exact);
    out.loss = p.exact - chosen->exact;
    ++positions_;
    bestMoves_ += out.best;
    errorSum_ += out.error;
    lossSum_ += out.loss;
    return {};
}

double SearchErrors::meanAbsoluteError() const {
    return positions_ ? errorSum_ / positions_ : 0.0;
}

double SearchErrors::bestMovePercent() const {
    return positions_ ? PERCENT * bestMoves_ / positions_ : 0.0;
}

double SearchErrors::meanLoss() const {
    return positions_ ? static_cast<double>(lossSum_) / positions_ : 0.0;
}

}  // namespace train
