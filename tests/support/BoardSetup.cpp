/*
 * Turns position text into cells or into the shared board's state, and makes unreadable text a
 * recorded test failure while the caller still gets a valid position to go on with.
 */
#include "BoardSetup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Board.h"
#include "engine/RandomSource.h"

namespace {

std::string notCells(std::string_view text) {
    return "not 64 cells of X, O and -: '" + std::string(text) + "'";
}

}  // namespace

notation::Cells cellsFromText(std::string_view text) {
    notation::Cells empty;
    empty.fill(EMPTY);
    const auto cells = notation::parseCells(text);
    if (!cells) ADD_FAILURE() << notCells(text);
    return cells.value_or(empty);
}

void startBoard(std::uint32_t seed) {
    RandomSource random;
    random.seed(seed);
    board.generateHashKeys(random);
    board.resetBoard();
}

void setPosition(std::string_view cells, Color side) {
    board.resetBoard();
    const auto read = notation::parseCells(cells);
    if (!read) {
        ADD_FAILURE() << notCells(cells);
        return;
    }
    // Text runs along the rows, so index 10 is column 2, row 1: c2.
    for (int i = 0; i < BOARD_SQUARES; ++i) board.cells[toSquare(i % 8, i / 8)] = (*read)[i];
    // A move adds one disc to the starting four: 47 discs give ply 43. discCount is indexed by
    // ply, so ply is set first.
    board.ply = board.countDiscs(BLACK) + board.countDiscs(WHITE) - 4;
    board.discCount[BLACK][board.ply] = board.countDiscs(BLACK);
    board.discCount[WHITE][board.ply] = board.countDiscs(WHITE);
    board.computeHash(side);
}
