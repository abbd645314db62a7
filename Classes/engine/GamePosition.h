// A position as a value: two disc sets and the side to move, with the rules on bitboards.
// Game records, the protocol session, the match driver and the training tools replay and
// check moves on it without touching the engine's one shared board; it keeps no state
// outside itself, so any number of threads may play on their own positions.
#pragma once

#include <cstdint>
#include <string>

#include "engine/BitMoves.h"
#include "engine/Bitboard.h"  // bitIndex and bitSquare: a square and its bit
#include "engine/Types.h"

class GamePosition {
  public:
    static GamePosition start();
    // 64 codes a1..h8 row by row (BLACK, WHITE or EMPTY).
    static GamePosition fromCells(const Color cells[BOARD_SQUARES], Color side);
    // Disc sets with bit 8*y + x for column x, row y; the sets do not meet.
    static GamePosition fromDiscs(std::uint64_t black, std::uint64_t white, Color side);

    Color side() const { return side_; }
    std::uint64_t discs(Color c) const { return c == BLACK ? black_ : white_; }
    std::uint64_t moverDiscs() const { return discs(side_); }
    std::uint64_t opponentDiscs() const { return discs(opponent(side_)); }
    int count(Color c) const;
    int empties() const;
    // Moves played from the start, passes not counted: the discs beyond the first four.
    int ply() const { return MAX_PLY - empties(); }
    Color cell(Square s) const;
    void toCells(Color cells[BOARD_SQUARES]) const;

    // Bit 8*y + x for each legal square of the side to move.
    std::uint64_t legalMoves() const { return bitmoves::moveSet(moverDiscs(), opponentDiscs()); }
    bool canMove() const { return legalMoves() != 0; }
    bool isLegal(Square s) const;
    bool mustPass() const;  // no move for the side to move, but one for the other
    bool isOver() const;
    // True of every position a game can reach; the engine takes no other.
    bool hasFilledCentre() const;

    // Plays a legal move of the side to move and hands the turn over; false (and unchanged)
    // for any other square.
    bool play(Square s);
    // Hands the turn over when the side to move must pass; false (and unchanged) otherwise.
    bool pass();
    // A move or, for NO_MOVE, a pass.
    bool apply(Square moveOrPass) { return moveOrPass == NO_MOVE ? pass() : play(moveOrPass); }
    // A move of whoever may make it: the side to move or, when that side has no move at all,
    // the other side after its pass (game records leave passes unwritten). False (and
    // unchanged) when neither may.
    bool playResolvingPass(Square s);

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

// The bit of a square (0 for a square off the board).
std::uint64_t bitOfSquare(Square s);
