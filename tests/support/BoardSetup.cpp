#include "BoardSetup.h"

#include <gtest/gtest.h>

#include "engine/Board.h"
#include "engine/Notation.h"
#include "engine/RandomSource.h"

void startBoard(std::uint32_t seed) {
    seedRandom(seed);
    generateHashKeys();
    initDirectionLists();
    resetBoard();
}

void setPosition(std::string_view cells, Color side) {
    resetBoard();
    const auto read = notation::parseCells(cells);
    if (!read) {
        ADD_FAILURE() << "not 64 cells of X, O and -: '" << cells << "'";
        return;
    }
    for (int i = 0; i < BOARD_SQUARES; ++i) board.cells[toSquare(i % 8, i / 8)] = (*read)[i];
    board.ply = countDiscs(BLACK) + countDiscs(WHITE) - 4;
    board.discCount[BLACK][board.ply] = countDiscs(BLACK);
    board.discCount[WHITE][board.ply] = countDiscs(WHITE);
    computeHash(side);
}
