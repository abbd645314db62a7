/*
 * Values a position by negamax: passes and finished games are settled here, and anything with a
 * move goes to the engine's solver. The engine holds the position being solved, so it is set just
 * before each solve.
 */
#include "MoveSolver.h"

#include <algorithm>
#include <bit>

#include "EngineSession.h"
#include "engine/Bitboard.h"

namespace train {

namespace {

constexpr int BELOW_ANY_MARGIN = -65;  // less than any final margin

}  // namespace

int MoveSolver::exactValue(GamePosition p) {
    if (!p.canMove()) {
        if (p.isOver()) {
            const int margin = p.finalMargin(BLACK);
            return p.side() == BLACK ? margin : -margin;
        }
        p.pass();
        // The game is not over, so the opponent can move and the recursion goes only one level
        // deep.
        return -exactValue(p);
    }
    setEnginePosition(p);
    return solveExact(p.side());
}

SolvedPosition MoveSolver::solve(const GamePosition& p) {
    SolvedPosition out;
    out.position = p;
    out.exact = BELOW_ANY_MARGIN;
    // `m &= m - 1` clears the lowest set bit: 0b1100 yields square bit 2, then bit 3.
    for (std::uint64_t m = p.legalMoves(); m; m &= m - 1) {
        GamePosition child = p;
        const Square move = bitSquare(std::countr_zero(m));
        child.play(move);
        // The child's value is the opponent's; a move's value is the mover's.
        const MoveValue v{move, -exactValue(child)};
        out.moves.push_back(v);
        out.exact = std::max(out.exact, v.exact);
    }
    return out;
}

}  // namespace train
