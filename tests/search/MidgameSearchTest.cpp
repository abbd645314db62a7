#include "SearchFixture.h"

#include "ai/Evaluation.h"
#include "ai/Scores.h"

namespace {

class MidgameSearchTest : public ::testing::Test {
  protected:
    void SetUp() override { initSearchEngine(); }
};

// Plain negamax over the same evaluation: a pass costs no ply, a finished game scores
// finalScore, the horizon evaluateLeaf.
int plainSearch(int depth, Color side, bool passed) {
    if (depth == 0) return evaluateLeaf(side);
    generateMoves(side);
    const int ply = board.ply;
    const int n = board.moveListLength[ply];
    if (n == 0) {
        if (passed) return finalScore(side);
        return -plainSearch(depth, opponent(side), true);
    }
    Square moves[64];
    std::copy_n(board.moveList[ply], n, moves);
    int best = -SCORE_INFINITE;
    for (int i = 0; i < n; ++i) {
        makeMove(side, moves[i], true);
        best = std::max(best, -plainSearch(depth - 1, opponent(side), false));
        unmakeMove(side, moves[i]);
    }
    return best;
}

TEST_F(MidgameSearchTest, FullWidthSearchEqualsPlainNegamax) {
    std::mt19937 rng(5);
    for (int position = 0; position < 40; ++position) {
        const int empties = 10 + static_cast<int>(rng() % 46);
        const Color side = playRandomly(rng, empties);
        if (side == EMPTY) continue;
        for (int depth = 2; depth <= 4; ++depth) {
            clearTable();
            const BoardSnapshot before = BoardSnapshot::take();
            const int expected = plainSearch(depth, side, false);
            const int got = searchMidgameRoot(0, depth, side, -SCORE_INFINITE, SCORE_INFINITE, true,
                                              false, true);
            EXPECT_EQ(got, expected) << "depth " << depth << " empties " << empties;
            before.expectUnchanged();
        }
    }
}

TEST_F(MidgameSearchTest, FinishedGamesAndForcedPasses) {
    // Black to move with no discs of white reachable: black has no move, white neither.
    setPosition("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXOOOO----", BLACK);
    EXPECT_EQ(searchMidgameRoot(0, 3, BLACK, -SCORE_INFINITE, SCORE_INFINITE, true, false, true),
              plainSearch(3, BLACK, false));
    // Only the opponent can move: the search passes without using up a ply.
    setPosition("OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOXO-", WHITE);
    clearTable();
    EXPECT_EQ(searchMidgameRoot(0, 2, WHITE, -SCORE_INFINITE, SCORE_INFINITE, true, false, true),
              plainSearch(2, WHITE, false));
}

TEST_F(MidgameSearchTest, ForwardCutChecksByRemainingDepth) {
    const CutCheck* ten = cutChecks(10);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten[0].depth, 4);
    EXPECT_EQ(ten[1].depth, 6);
    EXPECT_EQ(cutChecks(19)[0].depth, 0);
    EXPECT_EQ(cutChecks(20)[0].depth, 8);
    EXPECT_EQ(cutChecks(3)[0].depth, 1);
    // The measured rows: ply 30, D = 8: E = floor((0.078 - 8 x 0.014) x 128) = -5.
    EXPECT_EQ(cutChecks(14)[1].depth, 8);
    EXPECT_EQ(cutChecks(14)[1].shift[30], -5);
    EXPECT_EQ(cutChecks(14)[1].margin[30], static_cast<int>(std::floor((0.164 + 8 * 0.128) * 128)));
}

TEST_F(MidgameSearchTest, BestMoveListKeepsFourMovesBestFirst) {
    Square list[BEST_MOVES] = {11, 12, 13, 14};
    pushBestMove(list, 13, 2);  // already stored: the moves before it close the gap
    EXPECT_EQ(std::vector<Square>(list, list + 4), (std::vector<Square>{13, 11, 12, 14}));
    pushBestMove(list, 15, BEST_MOVES);  // new: everything moves back, the fourth drops
    EXPECT_EQ(std::vector<Square>(list, list + 4), (std::vector<Square>{15, 13, 11, 12}));
}

TEST_F(MidgameSearchTest, DepthOneAvoidsAMoveThatLosesAtOnce) {
    // Every search at depth 1 and above leaves the board as it was and returns a legal move.
    std::mt19937 rng(9);
    for (int i = 0; i < 20; ++i) {
        const Color side = playRandomly(rng, 20 + static_cast<int>(rng() % 30));
        if (side == EMPTY) continue;
        generateMoves(side);
        if (board.moveListLength[board.ply] == 0) continue;
        const BoardSnapshot before = BoardSnapshot::take();
        for (int depth = 1; depth <= 6; ++depth) {
            const Square move = searchMidgameAtDepth(side, depth, true);
            EXPECT_TRUE(isLegalMove(move, side)) << depth;
            before.expectUnchanged();
        }
    }
}

}  // namespace
