/*
 * Works out Reversi moves on two 64-bit sets of discs, one direction at a time, by shifting whole
 * sets and masking off what wraps round the edge. Position applies those results for the side to
 * move; a forced pass is left to the caller or to playResolvingPass. The rest turns squares and
 * move lists into text and back, and maps games by symmetry onto the opening f5.
 */
#include "Rules.h"

#include <bit>

#include "engine/Notation.h"

namespace train {

namespace {

constexpr Bits NOT_A = 0xfefefefefefefefeULL;  // every column but a
constexpr Bits NOT_H = 0x7f7f7f7f7f7f7f7fULL;  // every column but h

// One step in each of the eight directions, discs falling off the board dropped.
constexpr int SHIFTS[8] = {1, -1, 8, -8, 9, -9, 7, -7};
// Steps of 1, 9 and -7 go one column right, so a disc leaving h would land in a and is masked
// there. Steps of 8 need no mask: the bits drop off the end of the word.
constexpr Bits MASKS[8] = {NOT_A, NOT_H, ~0ULL, ~0ULL, NOT_A, NOT_H, NOT_H, NOT_A};

Bits shift(Bits b, int d) {
    const int s = SHIFTS[d];
    return (s > 0 ? b << s : b >> -s) & MASKS[d];
}

}  // namespace

Bits flipsOf(Bits own, Bits opp, int bit) {
    const Bits move = Bits{1} << bit;
    if ((own | opp) & move) return 0;
    Bits flipped = 0;
    for (int d = 0; d < 8; ++d) {
        Bits line = 0;
        Bits b = shift(move, d);
        // Off the board b becomes 0, which ends the walk and also fails the test for an own disc,
        // so an unclosed line flips nothing.
        while (b & opp) {
            line |= b;
            b = shift(b, d);
        }
        if (b & own) flipped |= line;
    }
    return flipped;
}

Bits legalMoves(Bits own, Bits opp) {
    const Bits empty = ~(own | opp);
    Bits moves = 0;
    for (int d = 0; d < 8; ++d) {
        Bits run = shift(own, d) & opp;
        // At most six opponent discs fit between the ends of a line of eight: one from the first
        // shift, five from here.
        for (int k = 0; k < 5; ++k) run |= shift(run, d) & opp;
        moves |= shift(run, d) & empty;
    }
    return moves;
}

Position Position::initial() {
    Position p;
    p.white = Bits{1} << bitOf(D4) | Bits{1} << bitOf(E5);
    p.black = Bits{1} << bitOf(E4) | Bits{1} << bitOf(D5);
    p.side = BLACK;
    return p;
}

int Position::empties() const {
    return 64 - std::popcount(black | white);
}

bool Position::gameOver() const {
    return legalMoves(black, white) == 0 && legalMoves(white, black) == 0;
}

bool Position::play(Square s) {
    if (!isPlayable(s)) return false;
    const int bit = bitOf(s);
    const Bits f = flipsOf(own(), opp(), bit);
    if (f == 0) return false;
    const Bits placed = f | Bits{1} << bit;
    if (side == BLACK) {
        black |= placed;
        white &= ~f;
    } else {
        white |= placed;
        black &= ~f;
    }
    side = opponent(side);
    return true;
}

int Position::finalMarginForBlack() const {
    const int b = std::popcount(black), w = std::popcount(white);
    const int rest = 64 - b - w;
    // 40 black, 20 white and 4 empty give 40 - 20 + 4 = 24; a tie stays 0 whatever is empty.
    return b > w ? b - w + rest : b < w ? b - w - rest : 0;
}

bool playResolvingPass(Position& p, Square s) {
    if (p.play(s)) return true;
    if (p.canMove()) return false;
    // The pass is tried on a copy, so p keeps its turn when the move fails.
    Position passed = p;
    passed.pass();
    if (!passed.play(s)) return false;
    p = passed;
    return true;
}

Square parseSquareName(std::string_view text) {
    return notation::parseSquareName(text).value_or(NO_MOVE);
}

std::string squareText(Square s) {
    // The training tools' files and reports have always written a pass as "--".
    return notation::squareName(s, notation::PassSpelling::DASHES);
}

std::string movesText(const std::vector<Square>& moves) {
    std::string text;
    for (Square s : moves) text += squareText(s);
    return text;
}

bool parseMovesText(std::string_view text, std::vector<Square>& moves) {
    moves.clear();
    if (text.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const Square s = parseSquareName(text.substr(i, 2));
        // On failure, moves still holds the squares read before this one.
        if (s == NO_MOVE) return false;
        moves.push_back(s);
    }
    return true;
}

Square transformSquare(Square s, StartSymmetry t) {
    const int x = squareColumn(s), y = squareRow(s);
    switch (t) {
        case StartSymmetry::identity:
            return s;
        case StartSymmetry::transpose:
            return toSquare(y, x);
        case StartSymmetry::rotate180:
            return toSquare(7 - x, 7 - y);
        case StartSymmetry::antiTranspose:
            return toSquare(7 - y, 7 - x);
    }
    return s;
}

StartSymmetry towardsF5(Square firstMove) {
    for (StartSymmetry t : {StartSymmetry::identity, StartSymmetry::transpose,
                            StartSymmetry::rotate180, StartSymmetry::antiTranspose}) {
        // For example d3, column 3 and row 2, goes by antiTranspose to (7 - 2, 7 - 3) = (5, 4),
        // which is f5.
        if (transformSquare(firstMove, t) == toSquare(5, 4)) return t;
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
