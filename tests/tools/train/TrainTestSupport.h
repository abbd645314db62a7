// Fixtures shared by the training tests: literal games and an independent exact solver.
#pragma once

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "MoveListText.h"
#include "engine/GamePosition.h"

namespace train_test {

// A tournament game with passes at moves 54, 59 and 60 (black 43, white 21).
inline constexpr const char* GAME_WITH_PASSES =
    "f5d6c3d3c4f4f6f3e6e7f7c5b6g6e3f8g4g3e2f2h3e1c6h5h4g5c7h2d2a6d7c8h7g2g7b5c2b3f1g1d1b1h6h8d8"
    "c1h1e8b4a4b7b8a1b2a2a3a5g8a7a8";
// Black wipes white out in nine moves.
inline constexpr const char* WIPE_OUT_GAME = "f5d6c5f6e7f4g5e6e3";

// Solved positions as written by SolvedFile: the start position, black to move, and the
// position after f5, white to move; the values are made up, each position's the best of its
// moves'.
inline constexpr const char* HAND_SOLVED =
    "---------------------------OX------XO--------------------------- X 4 d3=-2 c4=4 f5=4 "
    "e6=-10\n"
    "---------------------------OX------XXX-------------------------- O 6 f4=-2 d6=6 f6=0\n"
    "end 2\n";

inline std::vector<Square> moves(const char* text) {
    std::vector<Square> m;
    train::parseMovesText(text, m);
    return m;
}

// Plain negamax over every move: the exact final margin for the side to move, empty squares
// to the side ahead. Only for positions with few empty squares.
inline int bruteForce(std::uint64_t own, std::uint64_t opp, bool passed = false) {
    const GamePosition p = GamePosition::fromDiscs(own, opp, BLACK);
    const std::uint64_t moves = p.legalMoves();
    if (moves == 0) {
        if (passed) return p.finalMargin(BLACK);
        return -bruteForce(opp, own, true);
    }
    int best = -65;
    for (std::uint64_t m = moves; m; m &= m - 1) {
        GamePosition child = p;
        child.play(bitSquare(std::countr_zero(m)));
        best = std::max(best, -bruteForce(child.moverDiscs(), child.opponentDiscs()));
    }
    return best;
}

// Positions of random legal games from a fixed seed, the side to move always able to move.
inline std::vector<GamePosition> randomPositions(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<GamePosition> out;
    while (static_cast<int>(out.size()) < count) {
        GamePosition p = GamePosition::start();
        while (!p.isOver() && static_cast<int>(out.size()) < count) {
            if (!p.canMove()) p.pass();
            out.push_back(p);
            std::vector<int> bits;
            for (std::uint64_t m = p.legalMoves(); m; m &= m - 1)
                bits.push_back(std::countr_zero(m));
            p.play(bitSquare(bits[rng() % bits.size()]));
        }
    }
    return out;
}

}  // namespace train_test
