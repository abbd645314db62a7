/*
 * Compares the exact endgame solver with a plain full-tree negamax on positions from seeded random
 * games. The fixture starts the engine once, before either test runs. The first test takes its
 * positions from testPositions and checks the solved value, the list of moves and the value of
 * each move. The second asks for the value of single positions where the side to move must pass or
 * the game is over.
 */
#include "MoveSolver.h"

#include <gtest/gtest.h>

#include "EngineSession.h"
#include "TrainTestSupport.h"

namespace {

using train::MoveSolver;

constexpr int SMALL_EMPTIES = 10;  // what the brute-force check can afford
constexpr int WANTED = 5;          // positions of each kind checked
constexpr int RANDOM_POSITIONS = 6000;
constexpr unsigned SEED = 17;

// The exact value of the side to move after a move, by plain negamax.
int bruteForceAfter(GamePosition p, Square move) {
    // The position is a copy, so the caller's stays as it was. After the move the opponent is to
    // move, hence the minus: +6 for the opponent is -6 for the side that moved.
    p.play(move);
    return -train_test::bruteForce(p.moverDiscs(), p.opponentDiscs());
}

bool anyChild(const GamePosition& p, bool (*test)(const GamePosition&)) {
    for (std::uint64_t m = p.legalMoves(); m; m &= m - 1) {
        GamePosition child = p;
        child.play(bitSquare(std::countr_zero(m)));
        if (test(child)) return true;
    }
    return false;
}

bool mustPass(const GamePosition& p) {
    return !p.canMove() && !p.isOver();
}
bool finished(const GamePosition& p) {
    return p.isOver();
}

// Positions of random games the side to move can play from: WANTED with SMALL_EMPTIES empty
// squares, WANTED where a move leaves the opponent without a move, WANTED where a move ends
// the game.
std::vector<GamePosition> testPositions() {
    std::vector<GamePosition> out;
    int plain = 0, passing = 0, ending = 0;
    for (const GamePosition& p : train_test::randomPositions(RANDOM_POSITIONS, SEED)) {
        if (!p.canMove() || p.empties() > SMALL_EMPTIES) continue;
        // The kinds are tried in this order and a position counts for one only. Once the plain
        // quota is full, a position with ten empties can still serve as a passing or ending one.
        if (p.empties() == SMALL_EMPTIES && plain < WANTED) {
            ++plain;
        } else if (anyChild(p, mustPass) && passing < WANTED) {
            ++passing;
        } else if (anyChild(p, finished) && ending < WANTED) {
            ++ending;
        } else {
            continue;
        }
        out.push_back(p);
    }
    // Each counter stops at WANTED, so the sum reaches 15 only when all three quotas are full.
    EXPECT_EQ(plain + passing + ending, 3 * WANTED);
    return out;
}

class MoveSolverTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { train::startEngine(REVERSI_RESOURCES_DIR); }
};

TEST_F(MoveSolverTest, EveryMoveHasTheValueOfAPlainNegamax) {
    for (const GamePosition& p : testPositions()) {
        const train::SolvedPosition s = MoveSolver::solve(p);
        EXPECT_EQ(s.position, p);
        EXPECT_EQ(s.exact, train_test::bruteForce(p.moverDiscs(), p.opponentDiscs()));
        ASSERT_EQ(static_cast<int>(s.moves.size()), std::popcount(p.legalMoves()));
        for (std::size_t i = 0; i < s.moves.size(); ++i) {
            // Strictly rising squares rule out duplicates, which the comparison of counts alone
            // would miss.
            if (i > 0) {
                EXPECT_LT(bitIndex(s.moves[i - 1].move), bitIndex(s.moves[i].move));
            }
            EXPECT_EQ(s.moves[i].exact, bruteForceAfter(p, s.moves[i].move))
                << train::squareText(s.moves[i].move);
        }
    }
}

TEST_F(MoveSolverTest, ASideWithoutAMovePassesAndAFinishedGameScoresItsMargin) {
    int passes = 0, ends = 0;
    for (const GamePosition& p : train_test::randomPositions(RANDOM_POSITIONS, SEED)) {
        if (p.empties() > SMALL_EMPTIES) continue;
        // The same discs with the other side to move.
        const GamePosition other =
            GamePosition::fromDiscs(p.discs(BLACK), p.discs(WHITE), opponent(p.side()));
        if (mustPass(other) && passes < WANTED) {
            ++passes;
            EXPECT_EQ(MoveSolver::exactValue(other),
                      train_test::bruteForce(other.moverDiscs(), other.opponentDiscs()));
        }
        for (std::uint64_t m = p.legalMoves(); m; m &= m - 1) {
            GamePosition child = p;
            child.play(bitSquare(std::countr_zero(m)));
            if (child.isOver() && ends < WANTED) {
                ++ends;
                // The margin is Black's while the solver answers for the side to move: a Black win
                // by 10 with White to move must give -10.
                const int black = child.finalMargin(BLACK);
                EXPECT_EQ(MoveSolver::exactValue(child), child.side() == BLACK ? black : -black);
            }
        }
    }
    // Without these counts the test would pass even if the random games offered nothing to check.
    EXPECT_EQ(passes, WANTED);
    EXPECT_EQ(ends, WANTED);
}

}  // namespace
