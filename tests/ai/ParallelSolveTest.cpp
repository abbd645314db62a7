// The searches on many threads (the engine tool's --threads): the exact scores and best moves
// of one thread, solves and mid-game searches stopped by their deadline that leave the board
// and the table sound, and depth-limited move searches that play legal moves scored as on one
// thread.
#include "SearchFixture.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "FfoCases.h"
#include "ai/EvalStages.h"
#include "ai/RootSearch.h"
#include "ai/Scores.h"
#include "ai/SearchDeadline.h"
#include "ai/SearchPool.h"
#include "ai/SplitNode.h"

namespace {

constexpr int MANY_THREADS = 8;


class ParallelSolveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        initSearchEngine();
        searchPool().setThreads(MANY_THREADS);
    }
    void TearDown() override { searchPool().setThreads(1); }
};

Color sideOf(char c) {
    return *notation::parseCellMark(c);
}

TEST_F(ParallelSolveTest, ExactScoresAndBestMovesOfTheEndgameSuite) {
    for (const FfoCase& c : FFO_CASES) {
        SCOPED_TRACE("position " + std::to_string(c.number));
        initSearchEngine();
        setPosition(c.cells, sideOf(c.side));
        auto context = std::make_unique<SearchContext>();
        context->board.copyPosition(board);
        const BoardSnapshot before = BoardSnapshot::take(context->board);
        const Square move = solveEndgame(*context, sideOf(c.side), false);
        before.expectUnchanged(context->board);
        EXPECT_EQ(context->state.report.type, REPORT_EXACT);
        EXPECT_EQ(context->state.report.score, c.score * DISC_SCORE);
        EXPECT_NE(std::string(c.bestMoves).find(squareName(move)), std::string::npos)
            << squareName(move);
    }
}

// The helpers share a table of their size; back on one thread the game's size returns, so that
// one thread's searches repeat.
TEST_F(ParallelSolveTest, TheSharedTableFollowsTheThreadCount) {
    const int eightThreadsBits = DEFAULT_TABLE_BITS + std::min(3, MAX_SHARED_EXTRA_BITS);
    EXPECT_EQ(sharedTable().entryCount(), std::size_t{1} << eightThreadsBits);
    searchPool().setThreads(1);
    EXPECT_EQ(sharedTable().entryCount(), std::size_t{1} << DEFAULT_TABLE_BITS);
}

// Deadlines that fall while the helpers are busy, at several points of the solve: each stop
// leaves the board as it was and stores nothing unfinished, so the proven solve that follows
// on the same table still finds the suite's score.
TEST_F(ParallelSolveTest, StoppedSolvesLeaveTheBoardAndTableSound) {
    constexpr double BUDGETS[] = {0.001, 0.01, 0.03, 0.1};
    setPosition(HARD_ENDGAME, BLACK);
    auto context = std::make_unique<SearchContext>();
    context->board.copyPosition(board);
    const BoardSnapshot before = BoardSnapshot::take(context->board);
    for (double seconds : BUDGETS) {
        SCOPED_TRACE(std::to_string(seconds) + " s");
        armDeadline(context->deadline, seconds, context->state.nodes);
        solveFromPosition(*context, BLACK, -SOLVE_INFINITE, SOLVE_INFINITE, 0);
        EXPECT_TRUE(context->deadline.expired);
        before.expectUnchanged(context->board);
    }
    expectHardEndgameSolved(*context, before);
}

// Timed mid-game searches whose deadline falls while helpers search below the root: a legal
// move of the last finished iteration, the board as it was.
TEST_F(ParallelSolveTest, TimedMidgameSearchesAnswerALegalMoveWithTheBoardUnchanged) {
    constexpr double BUDGETS[] = {0.01, 0.05, 0.2};
    // Every evaluation record unprepared, as at a game's start: the search must make them
    // before helpers read them.
    releaseEvalRecords(STAGE_RECORD_COUNT);
    setPosition(OPENING, BLACK);
    auto context = std::make_unique<SearchContext>();
    setNoise(*context, false);
    for (double seconds : BUDGETS) {
        SCOPED_TRACE(std::to_string(seconds) + " s");
        const BoardSnapshot before = BoardSnapshot::take(board);
        const Square move = computeTimedMove(*context, board, BLACK, SUB_SEARCH, seconds,
                                             MAX_TIMED_DEPTH, nullptr);
        before.expectUnchanged(board);
        EXPECT_TRUE(move != NO_MOVE && board.isLegalMove(move, BLACK)) << squareName(move);
        EXPECT_FALSE(context->deadline.active);
    }
}

// A level's move searches (mid-game depth, then the solver near the end) from random games:
// on many threads each move is legal and scored as on one, at the same depth.
TEST_F(ParallelSolveTest, MoveSearchesPlayLegalMovesScoredAsOnOneThread) {
    constexpr int GAMES = 4;
    constexpr int EMPTIES[] = {30, 24, 20};
    constexpr int DEPTH = 8, EXACT_EMPTIES = 20;
    std::mt19937 rng(7);
    for (int game = 0; game < GAMES; ++game) {
        for (int empties : EMPTIES) {
            SCOPED_TRACE("game " + std::to_string(game) + ", " + std::to_string(empties) +
                         " empties");
            initSearchEngine();
            const Color side = playRandomly(rng, empties);
            if (side == EMPTY) continue;
            board.generateMoves(side);
            if (board.moveListLength[board.ply] == 0) continue;
            int scores[2];
            Square moves[2];
            for (int run = 0; run < 2; ++run) {
                searchPool().setThreads(run == 0 ? 1 : MANY_THREADS);
                sharedTable().clear();
                auto context = std::make_unique<SearchContext>();
                setNoise(*context, false);
                SearchReport report{};
                moves[run] = computeMove(*context, board, side, SUB_SEARCH, DEPTH, EXACT_EMPTIES,
                                         EXACT_EMPTIES, &report);
                scores[run] = report.score;
            }
            EXPECT_TRUE(board.isLegalMove(moves[1], side)) << squareName(moves[1]);
            EXPECT_EQ(scores[1], scores[0]) << squareName(moves[0]) << " " << squareName(moves[1]);
        }
    }
}

// The master's end of a split of two moves: one reported, the other dropped by a helper that a
// stop from above unwound. Stopped from above, the best so far is no bound and the master
// unwinds too, even when it had not seen the stop itself; otherwise the node stands.
TEST_F(ParallelSolveTest, ASplitStoppedFromAboveEndsUnfinished) {
    constexpr int ALPHA = -1, BETA = 1, MOVES = 2;
    struct Case {
        const char* name;
        bool outerStopped;
        int reported;
        bool finished;
    };
    constexpr Case CASES[] = {
        {"outer running, below the window", false, -2, true},
        {"outer running, a cut-off", false, 2, true},
        {"outer stopped, below the window", true, -2, false},
        {"outer stopped, a cut-off", true, 2, false},
    };
    setPosition(HARD_ENDGAME, BLACK);
    const Square move = *notation::parseSquareName("b2");
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        auto context = std::make_unique<SearchContext>();
        context->board.copyPosition(board);
        SplitPoint outer;
        outer.stop.store(c.outerStopped);
        context->split = &outer;
        Square bestList[BEST_MOVES] = {MISS_MOVE, MISS_MOVE, MISS_MOVE, MISS_MOVE};
        int best = -SOLVE_INFINITE;
        SplitNode node(*context, nullptr, 1, ALPHA, BETA, best, bestList, 0, MOVES);
        context->split = &node.point;
        for (int i = 0; i < MOVES; ++i) {
            int index = 0, lowEnd = 0;
            ASSERT_TRUE(node.claim(index, lowEnd));
        }
        node.report(move, c.reported, false, context->state, 0);
        bool usedBelow = false;
        EXPECT_EQ(node.finish(*context, &outer, 0, best, bestList, usedBelow), c.finished);
        EXPECT_EQ(context->deadline.expired, !c.finished);
        EXPECT_EQ(context->split, &outer);
        if (c.finished) {
            EXPECT_EQ(best, c.reported);
        }
    }
}

}  // namespace
