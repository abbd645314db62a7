// Reversi rules on plain 64-bit sets, for the training tools: they replay and transform
// hundreds of thousands of games and compute features on many threads, so they cannot use
// the engine's single shared board. Bit 8*y + x is column x, row y (a1 = bit 0), the same
// layout as the engine's bitboards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"

namespace train {

using Bits = std::uint64_t;

constexpr int bitOf(Square s) {
    return squareColumn(s) + 8 * squareRow(s);
}
constexpr Square squareOf(int bit) {
    return toSquare(bit % 8, bit / 8);
}

// Discs flipped by a move on `bit` (0 when the move is illegal or the square is taken).
Bits flipsOf(Bits own, Bits opp, int bit);
Bits legalMoves(Bits own, Bits opp);

// A position with its side to move.
struct Position {
    Bits black = 0, white = 0;
    Color side = BLACK;

    static Position initial();
    Bits own() const { return side == BLACK ? black : white; }
    Bits opp() const { return side == BLACK ? white : black; }
    int empties() const;
    int ply() const { return 60 - empties(); }
    bool canMove() const { return legalMoves(own(), opp()) != 0; }
    bool gameOver() const;
    // Plays `s` for the side to move and hands the turn over; false (unchanged) when illegal.
    bool play(Square s);
    // The turn goes to the other side without a move.
    void pass() { side = opponent(side); }
    // Black's final margin with empty squares given to the side ahead.
    int finalMarginForBlack() const;
    friend bool operator==(const Position&, const Position&) = default;
};

// Plays `s` for whoever may: the side to move, or the other side when the side to move has
// no legal move at all. False when neither applies.
bool playResolvingPass(Position& p, Square s);

// The engine's notation with a pass as "--": "f5" or "F5" -> square code, NO_MOVE otherwise.
Square parseSquareName(std::string_view text);
std::string squareText(Square s);
std::string movesText(const std::vector<Square>& moves);
// Concatenated square names ("f5d6c3"); false on anything else.
bool parseMovesText(std::string_view text, std::vector<Square>& moves);

// The four symmetries of the initial position; each is its own inverse.
enum class StartSymmetry { identity, transpose, rotate180, antiTranspose };
Square transformSquare(Square s, StartSymmetry t);
// The symmetry that takes a first move (d3, c4, f5 or e6) to f5.
StartSymmetry towardsF5(Square firstMove);
std::vector<Square> startingWithF5(const std::vector<Square>& moves);

}  // namespace train
