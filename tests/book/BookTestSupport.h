// Positions and line tables for the opening book's tests. Positions are made by playing on
// the game board, which is an implementation of the rules of its own.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ai/OpeningBook.h"
#include "engine/Board.h"
#include "engine/RandomSource.h"

using Mailbox = std::array<Color, MAILBOX_SIZE>;

inline Square square(std::string_view name) {
    return toSquare(name[0] - 'a', name[1] - '1');
}

inline std::vector<Square> squares(std::string_view names) {
    std::vector<Square> moves;
    std::istringstream words{std::string(names)};
    std::string word;
    while (words >> word) moves.push_back(square(word));
    return moves;
}

inline bool hasLegalMove(Color c) {
    for (Square s = A1; s <= H8; ++s) {
        if (isPlayable(s) && board.cells[s] == EMPTY && board.isLegalMove(s, c)) return true;
    }
    return false;
}

// Plays `moves` from the initial position on the game board, a side passing only when it
// has no legal move; the side to move afterwards goes to `side`. False at a move that
// cannot be played so.
inline bool playFromStart(const std::vector<Square>& moves, Color& side) {
    board.resetBoard();
    side = BLACK;
    for (Square s : moves) {
        if (!isPlayable(s) || board.cells[s] != EMPTY) return false;
        if (!board.isLegalMove(s, side)) {
            if (hasLegalMove(side) || !board.isLegalMove(s, opponent(side))) return false;
            side = opponent(side);
        }
        board.makeMoveNoHash(side, s);
        side = opponent(side);
    }
    return true;
}

// The cells after `moves` (passes as above); the game board is left in the start position.
inline Mailbox positionAfter(std::string_view moves) {
    Color side;
    EXPECT_TRUE(playFromStart(squares(moves), side)) << moves;
    Mailbox cells;
    std::copy(board.cells, board.cells + MAILBOX_SIZE, cells.begin());
    board.resetBoard();
    return cells;
}

// The eight symmetries of the board as maps of (x, y).
constexpr int SYMMETRY_COUNT = 8;

inline Square transformed(Square s, int symmetry) {
    const int x = squareColumn(s), y = squareRow(s);
    switch (symmetry) {
        case 0:
            return toSquare(x, y);
        case 1:
            return toSquare(7 - x, y);
        case 2:
            return toSquare(x, 7 - y);
        case 3:
            return toSquare(7 - x, 7 - y);
        case 4:
            return toSquare(y, x);
        case 5:
            return toSquare(7 - y, 7 - x);
        case 6:
            return toSquare(7 - y, x);
        default:
            return toSquare(y, 7 - x);
    }
}

inline Mailbox transformed(const Mailbox& cells, int symmetry) {
    Mailbox result = cells;
    for (Square s = A1; s <= H8; ++s) {
        if (isPlayable(s)) result[transformed(s, symmetry)] = cells[s];
    }
    return result;
}

inline BookLine line(int prefixLength, int weight, std::string_view suffix) {
    BookLine result{prefixLength, weight, {}};
    int k = 0;
    for (Square s : squares(suffix)) {
        if (k == BOOK_MAX_SUFFIX) {
            ADD_FAILURE() << "suffix too long: " << suffix;
            break;
        }
        result.suffix[k++] = static_cast<std::uint8_t>(s);
    }
    return result;
}

class BookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        random.seed(1);
        board.generateHashKeys(random);
        board.resetBoard();
    }

    RandomSource random;  // what a game's context would draw from
    OpeningBook book;
};
