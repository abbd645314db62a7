#include "PositionLabeller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "EngineSession.h"
#include "ai/Scores.h"

namespace train {

namespace {

constexpr int MAX_MARGIN = 64;

// A search score in discs: a proven finished game by its margin, an estimate rounded, both
// within the board.
int searchDiscs(int score) {
    if (std::abs(score) >= FINISHED_SCORE_THRESHOLD) {
        const int margin = std::abs(score) - GAME_OVER_SCORE;
        return score > 0 ? margin : -margin;
    }
    const int discs = static_cast<int>(std::lround(static_cast<double>(score) / DISC_SCORE));
    return std::clamp(discs, -MAX_MARGIN, MAX_MARGIN);
}

}  // namespace

PositionRecord PositionLabeller::label(const PositionRecord& r) const {
    PositionRecord out = r;
    // The mover plays black: the evaluation and the solver treat both colours alike.
    GamePosition p = GamePosition::fromDiscs(r.mover, r.opponent, BLACK);
    int sign = 1;
    if (!p.canMove()) {
        if (p.isOver()) {
            out.score = static_cast<std::int8_t>(p.finalMargin(BLACK));
            out.kind = PositionLabel::exact;
            out.depth = 0;
            return out;
        }
        p.pass();
        sign = -1;
    }
    setEnginePosition(p);
    int score;
    if (p.empties() <= settings_.exactEmpties) {
        score = solveExact(p.side());
        out.kind = PositionLabel::exact;
        out.depth = 0;
    } else {
        const Deepening d = deepen(p.side(), settings_.searchDepth, ENGINE_SELECTIVE_FROM);
        score = searchDiscs(d.score[settings_.searchDepth]);
        out.kind = PositionLabel::search;
        out.depth = static_cast<std::uint8_t>(settings_.searchDepth);
    }
    out.score = static_cast<std::int8_t>(sign * score);
    return out;
}

}  // namespace train
