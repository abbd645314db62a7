/*
 * Applies the game's rules to two 64-bit disc sets and a side to move. Squares arrive as mailbox
 * indexes and go through bitOfSquare, so one off the board becomes an empty mask that matches no
 * disc and no legal move. play, pass and playResolvingPass settle whether a move is allowed before
 * they write to the position.
 */
#include "engine/GamePosition.h"

#include <bit>

#include "engine/Bitboard.h"
#include "engine/Notation.h"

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

GamePosition GamePosition::fromCells(const Color cells[BOARD_SQUARES], Color side) {
    std::uint64_t black = 0, white = 0;
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        if (cells[i] == BLACK) black |= std::uint64_t{1} << i;
        if (cells[i] == WHITE) white |= std::uint64_t{1} << i;
    }
    return fromDiscs(black, white, side);
}

GamePosition GamePosition::fromDiscs(std::uint64_t black, std::uint64_t white, Color side) {
    GamePosition p;
    p.black_ = black;
    p.white_ = white;
    // Any code but WHITE becomes BLACK, so side_ never holds EMPTY, which opponent() would map to
    // itself (2 - 1 = 1).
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
    for (int i = 0; i < BOARD_SQUARES; ++i) cells[i] = cell(bitSquare(i));
}

bool GamePosition::isLegal(Square s) const {
    return (legalMoves() & bitOfSquare(s)) != 0;
}

bool GamePosition::mustPass() const {
    // Swapping the arguments gives the other side's moves; isOver differs only in wanting that set
    // empty.
    return !canMove() && bitmoves::moveSet(opponentDiscs(), moverDiscs()) != 0;
}

bool GamePosition::isOver() const {
    return !canMove() && bitmoves::moveSet(opponentDiscs(), moverDiscs()) == 0;
}

bool GamePosition::hasFilledCentre() const {
    const std::uint64_t centre =
        bitOfSquare(D4) | bitOfSquare(E4) | bitOfSquare(D5) | bitOfSquare(E5);
    return ((black_ | white_) & centre) == centre;
}

bool GamePosition::play(Square s) {
    // The flips come from the ray sets, not from the engine's flip table: that one leaves its
    // result in a process-wide word, which the tools' threads would share.
    const std::uint64_t placed = bitOfSquare(s);
    if (placed == 0 || ((black_ | white_) & placed) != 0) return false;
    std::uint64_t& own = side_ == BLACK ? black_ : white_;
    std::uint64_t& opp = side_ == BLACK ? white_ : black_;
    const std::uint64_t flips = bitmoves::flipSet(bitIndex(s), own, opp);
    // own and opp refer to the members themselves, so a move that turns nothing has to be refused
    // before the updates below.
    if (flips == 0) return false;
    own |= flips | placed;
    opp &= ~flips;
    side_ = opponent(side_);
    return true;
}

bool GamePosition::pass() {
    if (!mustPass()) return false;
    side_ = opponent(side_);
    return true;
}

bool GamePosition::playResolvingPass(Square s) {
    if (play(s)) return true;
    if (canMove()) return false;
    // Reached only when the side to move has no move. The turn changes on a copy, since play may
    // still refuse the square.
    GamePosition passed = *this;
    passed.side_ = opponent(side_);
    if (!passed.play(s)) return false;
    *this = passed;
    return true;
}

int GamePosition::finalMargin(Color c) const {
    const int own = count(c), opp = count(opponent(c)), rest = empties();
    // With 30 discs against 20 and 14 empty squares the margin is 10 + 14 = 24, or -24 for the
    // other side; equal counts give 0 whatever is left empty.
    return own > opp ? own - opp + rest : own < opp ? own - opp - rest : 0;
}

std::string GamePosition::text() const {
    Color cells[BOARD_SQUARES];
    toCells(cells);
    return notation::positionText(cells, side_);
}
