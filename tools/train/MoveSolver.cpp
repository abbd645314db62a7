#include "MoveSolver.h"

#include <algorithm>
#include <bit>

#include "EngineSession.h"

namespace train {

namespace {

constexpr int BELOW_ANY_MARGIN = -65;  // less than any final margin

}  // namespace

int MoveSolver::exactValue(Position p) {
    if (!p.canMove()) {
        if (p.gameOver()) {
            const int margin = p.finalMarginForBlack();
            return p.side == BLACK ? margin : -margin;
        }
        p.pass();
        return -exactValue(p);
    }
    setEnginePosition(p);
    return solveExact(p.side);
}

SolvedPosition MoveSolver::solve(const Position& p) {
    SolvedPosition out;
    out.position = p;
    out.exact = BELOW_ANY_MARGIN;
    for (Bits m = legalMoves(p.own(), p.opp()); m; m &= m - 1) {
        Position child = p;
        const Square move = squareOf(std::countr_zero(m));
        child.play(move);
        // The child's value is the opponent's; a move's value is the mover's.
        const MoveValue v{move, -exactValue(child)};
        out.moves.push_back(v);
        out.exact = std::max(out.exact, v.exact);
    }
    return out;
}

}  // namespace train
