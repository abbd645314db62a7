// Shared set-up for the computer player's tests: files, coefficient streams and positions on
// the process-wide board.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BoardSetup.h"
#include "ai/CoefficientStream.h"
#include "ai/PatternTables.h"
#include "engine/Board.h"
#include "engine/RandomSource.h"

namespace ai_test {

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string shippedDataPath() { return std::string(REVERSI_RESOURCES_DIR) + "/title.ccz"; }

// A coefficient stream with the given stored stage plies; `values` keeps every number written
// after the stage list, in stream order (base, parity, canonical entries, stage by stage).
struct TestStream {
    std::vector<std::uint8_t> bytes;
    std::vector<int> values;
};

inline TestStream randomStream(const std::vector<int>& plies, std::uint32_t seed) {
    TestStream s;
    writeCoefficient(s.bytes, static_cast<int>(plies.size()) + 1);
    for (int ply : plies) writeCoefficient(s.bytes, ply);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(INT16_MIN, INT16_MAX);
    for (std::size_t i = 0; i < plies.size() * std::size_t(STAGE_STREAM_VALUES); ++i) {
        s.values.push_back(value(rng));
        writeCoefficient(s.bytes, s.values.back());
    }
    return s;
}

// The shared board's start position and positions from text, as every board test sets them.
using ::setPosition;
using ::startBoard;

// Makes ply and the disc counts of that ply match the cells.
inline void syncCounts() {
    board.ply = board.countDiscs(BLACK) + board.countDiscs(WHITE) - 4;
    board.discCount[BLACK][board.ply] = board.countDiscs(BLACK);
    board.discCount[WHITE][board.ply] = board.countDiscs(WHITE);
}

// Random legal moves from the start position until `plies` moves are made or the game ends.
inline void playRandomGame(std::mt19937& rng, int plies) {
    board.resetBoard();
    Color side = BLACK;
    for (int passes = 0; board.ply < plies && passes < 2;) {
        board.generateMoves(side);
        const int n = board.moveListLength[board.ply];
        if (n == 0) {
            ++passes;
        } else {
            passes = 0;
            board.makeMove(side, board.moveList[board.ply][rng() % n], false);
        }
        side = opponent(side);
    }
}

// The eight symmetries of the board: (x, y) -> image under symmetry k.
inline Square symmetricSquare(Square s, int k) {
    int x = squareColumn(s), y = squareRow(s);
    if (k & 1) x = 7 - x;
    if (k & 2) y = 7 - y;
    if (k & 4) std::swap(x, y);
    return toSquare(x, y);
}

inline void applySymmetry(int k) {
    Color copy[CELL_BLOCK_SIZE];
    std::copy(std::begin(board.cells), std::end(board.cells), copy);
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const Square s = toSquare(i % 8, i / 8);
        board.cells[symmetricSquare(s, k)] = copy[s];
    }
}

inline void swapColours() {
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        Color& c = board.cells[toSquare(i % 8, i / 8)];
        if (c != EMPTY) c = opponent(c);
    }
    syncCounts();
}

}  // namespace ai_test
