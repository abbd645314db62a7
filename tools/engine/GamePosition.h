// A position as a value: two disc sets and the side to move, with the rules on bitboards.
// Game records, the protocol session and the match driver replay and check moves on it
// without touching the engine's one shared board.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Types.h"

class GamePosition {
  public:
    static GamePosition start();
    // 64 codes a1..h8 row by row (BLACK, WHITE or EMPTY).
    static GamePosition fromCells(const Color cells[BOARD_SQUARES], Color side);

    Color side() const { return side_; }
    std::uint64_t discs(Color c) const { return c == BLACK ? black_ : white_; }
    int count(Color c) const;
    int empties() const;
    Color cell(Square s) const;
    void toCells(Color cells[BOARD_SQUARES]) const;

    std::uint64_t legalMoves() const;  // bit 8*y + x for each legal square of the side to move
    bool isLegal(Square s) const;
    bool mustPass() const;  // no move for the side to move, but one for the other
    bool isOver() const;
    // True of every position a game can reach; the engine takes no other.
    bool hasFilledCentre() const;

    // Plays a legal move, or passes when the side has no move; false (and unchanged) otherwise.
    bool play(Square s);
    bool pass();
    // A move or, for NO_MOVE, a pass.
    bool apply(Square moveOrPass) { return moveOrPass == NO_MOVE ? pass() : play(moveOrPass); }

    // The final margin for c, empty squares counted for the side ahead.
    int finalMargin(Color c) const;
    // 64 cells of X, O and - followed by a space and the side to move: the notation's position
    // text, the tool's format.
    std::string text() const;

    friend bool operator==(const GamePosition&, const GamePosition&) = default;

  private:
    std::uint64_t black_ = 0, white_ = 0;
    Color side_ = BLACK;
};

// Square of bit 8*y + x, and back.
Square squareOfBit(int bit);
std::uint64_t bitOfSquare(Square s);
