// Shared set-up for tests of the searches: the shipped evaluation, a fixed seed, a fresh
// table, and helpers to set up positions and play random games.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "BoardSetup.h"
#include "ai/ComputerPlayer.h"
#include "ai/EndgameSolver.h"
#include "ai/MidgameSearch.h"
#include "ai/PackedData.h"
#include "ai/RootSearch.h"
#include "ai/Scores.h"
#include "ai/SearchContext.h"
#include "ai/SearchDeadline.h"
#include "ai/SearchState.h"
#include "ai/TranspositionTable.h"
#include "engine/Bitboard.h"
#include "engine/Board.h"
#include "engine/Engine.h"
#include "engine/Notation.h"
#include "engine/RandomSource.h"

inline void initSearchEngine() {
    static bool loaded = false;
    if (!loaded) {
        // The game's search context lives in the facade, whose start loads data of its own:
        // start it before the data below.
        Engine::getInstance();
        const auto file = directoryReader(REVERSI_RESOURCES_DIR)("title.ccz");
        ASSERT_TRUE(file.has_value()) << "Resources/title.ccz is missing";
        std::vector<std::uint8_t> stream;
        ASSERT_EQ(unpackDataFile(*file, stream), DataStatus::READY);
        ASSERT_EQ(initComputerPlayer(false, DEFAULT_TABLE_BITS, stream, gameSearchContext().random),
                  DataStatus::READY);
        loaded = true;
    }
    // No history, no noise, the solver's defaults and a random source seeded with 1; the
    // facade's switches and book stay, as from one game to the next.
    SearchContext& context = gameSearchContext();
    const RootState root = context.root;
    context = SearchContext{};
    context.root = root;
    board.generateHashKeys(context.random);
    board.resetBoard();
    board.resetMoveOrder();
    sharedTable().clear();
}

// The game's engine, started as the game starts it (with the shipped data), with fixed seeds.
inline Engine* startGameEngine() {
    setAssetReader(directoryReader(REVERSI_RESOURCES_DIR));
    Engine* engine = Engine::getInstance();
    gameSearchContext().random.seed(1);
    srand48(1);
    return engine;
}

// Positions from text come from BoardSetup.h; square names, a pass as "pass", from the notation.
using notation::squareName;

// Plays random legal moves (passing when needed) until `empties` squares are left or the
// game ends; returns the side to move, or EMPTY when the game ended first.
inline Color playRandomly(std::mt19937& rng, int empties) {
    board.resetBoard();
    Color side = BLACK;
    int passes = 0;
    while (board.countDiscs(BLACK) + board.countDiscs(WHITE) < 64 - empties) {
        board.generateMoves(side);
        const int n = board.moveListLength[board.ply];
        if (n == 0) {
            if (++passes == 2) return EMPTY;
            side = opponent(side);
            continue;
        }
        passes = 0;
        const Square s = board.moveList[board.ply][rng() % n];
        board.makeMove(side, s, true);
        side = opponent(side);
    }
    board.discCount[BLACK][board.ply] = board.countDiscs(BLACK);
    board.discCount[WHITE][board.ply] = board.countDiscs(WHITE);
    board.computeHash(side);
    return side;
}

// Exact final margin for the side to move by plain minimax on the mailbox board.
inline int minimax(Color side, bool passed = false) {
    board.generateMoves(side);
    const int ply = board.ply;
    const int n = board.moveListLength[ply];
    if (n == 0) {
        if (passed) {
            const int own = board.countDiscs(side), opp = board.countDiscs(opponent(side));
            const int empties = 64 - own - opp;
            return own > opp ? own - opp + empties : own < opp ? own - opp - empties : 0;
        }
        return -minimax(opponent(side), true);
    }
    Square moves[64];
    std::copy_n(board.moveList[ply], n, moves);
    int best = -100;
    for (int i = 0; i < n; ++i) {
        board.makeMoveNoHash(side, moves[i]);
        best = std::max(best, -minimax(opponent(side), false));
        board.unmakeMoveNoHash(side, moves[i]);
    }
    return best;
}

// Everything a search must leave as it found it.
struct BoardSnapshot {
    Color cells[CELL_BLOCK_SIZE];
    int ply, flipStackTop;
    std::uint32_t hashA, hashB;
    int black, white;

    static BoardSnapshot take(const BoardState& board = ::board) {
        BoardSnapshot s{};
        std::memcpy(s.cells, board.cells, sizeof s.cells);
        s.ply = board.ply;
        s.flipStackTop = board.flipStackTop;
        s.hashA = board.hashA;
        s.hashB = board.hashB;
        s.black = board.discCount[BLACK][board.ply];
        s.white = board.discCount[WHITE][board.ply];
        return s;
    }
    void expectUnchanged(const BoardState& board = ::board) const {
        EXPECT_EQ(std::memcmp(cells, board.cells, sizeof cells), 0);
        EXPECT_EQ(ply, board.ply);
        EXPECT_EQ(flipStackTop, board.flipStackTop);
        EXPECT_EQ(hashA, board.hashA);
        EXPECT_EQ(hashB, board.hashB);
        EXPECT_EQ(black, board.discCount[BLACK][board.ply]);
        EXPECT_EQ(white, board.discCount[WHITE][board.ply]);
    }
};

// Positions of the searches stopped by a deadline or a stop request. An early mid-game
// position, whose deep searches take minutes:
constexpr const char* OPENING = "------------------XO-------OX------OXX-----O--------------------";
// 24 empties, exact score +4 by b2 (the endgame suite's #37): a solve takes most of a second
// on one thread, a few tenths on eight.
constexpr const char* HARD_ENDGAME =
    "--OOOO----OOOO---XOXXOOXOOXOOOOX-OOOOOXXXOOXXXXX--X-X-----------";
constexpr int HARD_ENDGAME_SCORE = 4;

// After stopped solves: a solve without a deadline finds the hard endgame's exact score and
// move, and leaves the board as `before`.
inline void expectHardEndgameSolved(SearchContext& context, const BoardSnapshot& before) {
    disarmDeadline(context.deadline);
    const Square move = solveEndgame(context, BLACK, false);
    EXPECT_EQ(context.state.report.type, REPORT_EXACT);
    EXPECT_EQ(context.state.report.score, HARD_ENDGAME_SCORE * DISC_SCORE);
    EXPECT_EQ(squareName(move), "b2");
    before.expectUnchanged(context.board);
}
