// Shared set-up for tests on the process-wide board.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/Board.h"
#include "engine/RandomSource.h"

// Fresh keys from a fixed seed and the start position.
inline void startBoard(std::uint32_t seed = 1) {
    seedRandom(seed);
    generateHashKeys();
    initDirectionLists();
    resetBoard();
}

// Sets the 64 playable cells from "X" (black), "O" (white) and "-" (empty), a1..h8 row by row;
// whitespace is ignored. Counts and hash are made to match, `side` to move.
inline void setPosition(std::string_view text, Color side) {
    resetBoard();
    int i = 0;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n') continue;
        const Square s = toSquare(i % 8, i / 8);
        board.cells[s] = ch == 'X' ? BLACK : ch == 'O' ? WHITE : EMPTY;
        ++i;
    }
    EXPECT_EQ(i, 64) << "position text must hold 64 cells";
    board.ply = countDiscs(BLACK) + countDiscs(WHITE) - 4;
    board.discCount[BLACK][board.ply] = countDiscs(BLACK);
    board.discCount[WHITE][board.ply] = countDiscs(WHITE);
    computeHash(side);
}

class BoardTest : public ::testing::Test {
  protected:
    void SetUp() override { startBoard(); }
};
