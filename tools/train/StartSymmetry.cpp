/*
 * Turns a game by one board symmetry so that its first move lands on f5. The first move alone
 * selects the symmetry, which is then applied to every move, keeping their order.
 */
#include "StartSymmetry.h"

namespace train {

namespace {

constexpr int LAST_INDEX = 7;  // of a row or column
constexpr Square F5 = toSquare(5, 4);

}  // namespace

Square transformSquare(Square s, StartSymmetry t) {
    const int x = squareColumn(s), y = squareRow(s);
    switch (t) {
        case StartSymmetry::identity:
            return s;
        case StartSymmetry::transpose:
            return toSquare(y, x);
        case StartSymmetry::rotate180:
            return toSquare(LAST_INDEX - x, LAST_INDEX - y);
        case StartSymmetry::antiTranspose:
            return toSquare(LAST_INDEX - y, LAST_INDEX - x);
    }
    return s;
}

StartSymmetry towardsF5(Square firstMove) {
    // With zero-based column and row, d3 is (3, 2) and antiTranspose gives (7-2, 7-3) = (5, 4),
    // which is f5. A first move that none of the four takes there falls through to identity.
    for (StartSymmetry t : {StartSymmetry::identity, StartSymmetry::transpose,
                            StartSymmetry::rotate180, StartSymmetry::antiTranspose}) {
        if (transformSquare(firstMove, t) == F5) return t;
    }
    return StartSymmetry::identity;
}

std::vector<Square> startingWithF5(const std::vector<Square>& moves) {
    if (moves.empty()) return moves;
    const StartSymmetry t = towardsF5(moves.front());
    std::vector<Square> out;
    out.reserve(moves.size());
    for (Square s : moves) out.push_back(transformSquare(s, t));
    return out;
}

}  // namespace train
