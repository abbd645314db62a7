// Basic types shared by the rules engine and the computer player.
#pragma once

#include <cstdint>

// Cell and side codes. The opponent of side c is 2 - c; entry EMPTY of a per-colour
// array is never used.
using Color = int;
constexpr Color BLACK = 0;
constexpr Color EMPTY = 1;
constexpr Color WHITE = 2;
constexpr Color BORDER = 3;

constexpr Color opponent(Color c) {
    return 2 - c;
}

// Index into the 10x10 mailbox board: x + 10*y + 11 for column x and row y (0..7).
using Square = int;
constexpr Square NO_MOVE = -1;

constexpr Square A1 = 11, H1 = 18, A8 = 81, H8 = 88;
constexpr Square D4 = 44, E4 = 45, D5 = 54, E5 = 55;

constexpr Square toSquare(int x, int y) {
    return x + 10 * y + 11;
}
constexpr int squareColumn(Square s) {
    return s % 10 - 1;
}
constexpr int squareRow(Square s) {
    return s / 10 - 1;
}
constexpr bool isPlayable(Square s) {
    return s >= A1 && s <= H8 && s % 10 != 0 && s % 10 != 9;
}
constexpr bool isCorner(Square s) {
    return s == A1 || s == H1 || s == A8 || s == H8;
}

constexpr int MAILBOX_SIZE = 100;
constexpr int CELL_BLOCK_SIZE = 128;  // the cell array is saved and restored as one block
constexpr int BOARD_SQUARES = 64;
constexpr int MAX_PLY = 60;            // moves in a full game
constexpr int PLY_ROWS = 64;           // rows of every per-ply table
constexpr int MOVE_ORDER_LENGTH = 60;  // non-centre squares
