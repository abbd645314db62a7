/*
 * Keeps an Othello position as one 64-bit set per colour and the side to move, and applies the
 * rules to it. Legality, passes and the end of the game are worked out from the discs at each call
 * and not stored, so they cannot go stale. play and pass check the rules first and leave the
 * position unchanged when they return false.
 */
#include "GamePosition.h"

#include <bit>

#include "engine/Bitboard.h"
#include "engine/Notation.h"

namespace {

constexpr int BOARD_SIDE = 8;

Bitboard split(std::uint64_t bits) {
    return Bitboard::fromBits(bits);
}

}  // namespace

// Eight bits make a row: bit 19 gives toSquare(3, 2).
Square squareOfBit(int bit) {
    return toSquare(bit % BOARD_SIDE, bit / BOARD_SIDE);
}

// A square off the board gives an empty set instead of a bad shift, so isLegal says false and cell
// says EMPTY for it.
std::uint64_t bitOfSquare(Square s) {
    return isPlayable(s) ? std::uint64_t{1} << bitIndex(s) : 0;
}

GamePosition GamePosition::start() {
    GamePosition p;
    p.black_ = bitOfSquare(E4) | bitOfSquare(D5);
    p.white_ = bitOfSquare(D4) | bitOfSquare(E5);
    p.side_ = BLACK;
    return p;
}

// Cell i becomes bit i. A side other than WHITE is taken as BLACK.
GamePosition GamePosition::fromCells(const Color cells[BOARD_SQUARES], Color side) {
    GamePosition p;
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        if (cells[i] == BLACK) p.black_ |= std::uint64_t{1} << i;
        if (cells[i] == WHITE) p.white_ |= std::uint64_t{1} << i;
    }
    p.side_ = side == WHITE ? WHITE : BLACK;
    return p;
}

int GamePosition::count(Color c) const {
    return std::popcount(discs(c));
}

int GamePosition::empties() const {
    return BOARD_SQUARES - std::popcount(black_ | white_);
}

Color GamePosition::cell(Square s) const {
    const std::uint64_t bit = bitOfSquare(s);
    return (black_ & bit) ? BLACK : (white_ & bit) ? WHITE : EMPTY;
}

void GamePosition::toCells(Color cells[BOARD_SQUARES]) const {
    for (int i = 0; i < BOARD_SQUARES; ++i) cells[i] = cell(squareOfBit(i));
}

std::uint64_t GamePosition::legalMoves() const {
    return mobilityBits(discs(side_), discs(opponent(side_)));
}

bool GamePosition::isLegal(Square s) const {
    return (legalMoves() & bitOfSquare(s)) != 0;
}

// Shares its first test with isOver, and the opponent's moves decide between them: in any position
// exactly one holds of a legal move, a forced pass and the end of the game.
bool GamePosition::mustPass() const {
    return legalMoves() == 0 && mobilityBits(discs(opponent(side_)), discs(side_)) != 0;
}

bool GamePosition::isOver() const {
    return legalMoves() == 0 && mobilityBits(discs(opponent(side_)), discs(side_)) == 0;
}

bool GamePosition::hasFilledCentre() const {
    const std::uint64_t centre =
        bitOfSquare(D4) | bitOfSquare(E4) | bitOfSquare(D5) | bitOfSquare(E5);
    return ((black_ | white_) & centre) == centre;
}

bool GamePosition::play(Square s) {
    if (!isLegal(s)) return false;
    const std::uint64_t own = discs(side_), opp = discs(opponent(side_));
    // The result arrives in the global flippedOwn, so it has to be read before the next flip. The
    // turned discs are then taken out of the opponent's set.
    bitboardFlip(s, split(own), split(opp));
    const std::uint64_t newOwn = flippedOwn.bits();
    const std::uint64_t newOpp = opp & ~newOwn;
    (side_ == BLACK ? black_ : white_) = newOwn;
    (side_ == BLACK ? white_ : black_) = newOpp;
    side_ = opponent(side_);
    return true;
}

bool GamePosition::pass() {
    if (!mustPass()) return false;
    side_ = opponent(side_);
    return true;
}

// The empty squares go to the winner: 40 to 20 with 4 empty is +24 for one side and -24 for the
// other. A tie is 0 however many are empty.
int GamePosition::finalMargin(Color c) const {
    const int own = count(c), opp = count(opponent(c)), rest = empties();
    return own > opp ? own - opp + rest : own < opp ? own - opp - rest : 0;
}

std::string GamePosition::text() const {
    Color cells[BOARD_SQUARES];
    toCells(cells);
    return notation::positionText(cells, side_);
}
