/*
 * Compares the mid-game search with simple reference code and with hand-made positions. The
 * reference functions work on the global board, while the search works on the board inside
 * gameSearchContext(), so a position is set up globally and then brought over with copyPosition
 * before searching. The transposition table is shared between searches and is cleared where an
 * earlier result could hide what a test wants to see. The last two tests first prove, by static
 * evaluation, that their position really holds the trap or the chance it is meant to, and then run
 * the search at depth one.
 */
#include "SearchFixture.h"

#include "ai/Evaluation.h"
#include "ai/MoveOrder.h"
#include "ai/Scores.h"

namespace {

class MidgameSearchTest : public ::testing::Test {
  protected:
    void SetUp() override { initSearchEngine(); }
};

// Plain negamax over the same evaluation: a pass costs no ply, a finished game scores
// finalScore, the horizon evaluateLeaf.
int plainSearch(int depth, Color side, bool passed) {
    // The horizon is tested before moves are generated, so at depth 0 even a finished game gets
    // its static value and not finalScore.
    if (depth == 0) return evaluateLeaf(board, side);
    board.generateMoves(side);
    const int ply = board.ply;
    const int n = board.moveListLength[ply];
    // A pass keeps the depth and sets the flag. If the other side cannot move either, the game is
    // over, which also ends the recursion. Any real move resets the flag.
    if (n == 0) {
        if (passed) return finalScore(board, side);
        return -plainSearch(depth, opponent(side), true);
    }
    // The loop runs over its own copy because the recursion keeps calling generateMoves, which
    // refills the board's lists.
    Square moves[64];
    std::copy_n(board.moveList[ply], n, moves);
    int best = -SCORE_INFINITE;
    for (int i = 0; i < n; ++i) {
        board.makeMove(side, moves[i], true);
        best = std::max(best, -plainSearch(depth - 1, opponent(side), false));
        board.unmakeMove(side, moves[i]);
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
            // Without this, entries stored for a smaller depth or another position could take part
            // in the search being compared.
            sharedTable().clear();
            const int expected = plainSearch(depth, side, false);
            BoardState& searched = gameSearchContext().board;
            searched.copyPosition(board);
            const BoardSnapshot before = BoardSnapshot::take(searched);
            // With the full window and selective cuts off, the result must be the exact negamax
            // value, not merely a bound or an estimate.
            const int got =
                searchMidgameRoot(gameSearchContext(), 0, depth, side, -SCORE_INFINITE,
                                  SCORE_INFINITE, {.useTable = true, .selective = false});
            EXPECT_EQ(got, expected) << "depth " << depth << " empties " << empties;
            before.expectUnchanged(searched);
        }
    }
}

TEST_F(MidgameSearchTest, FinishedGamesAndForcedPasses) {
    // Black to move with no discs of white reachable: black has no move, white neither.
    setPosition("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXOOOO----", BLACK);
    gameSearchContext().board.copyPosition(board);
    EXPECT_EQ(searchMidgameRoot(gameSearchContext(), 0, 3, BLACK, -SCORE_INFINITE, SCORE_INFINITE,
                                {.useTable = true, .selective = false}),
              plainSearch(3, BLACK, false));
    // Only the opponent can move: the search passes without using up a ply.
    setPosition("OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOXO-", WHITE);
    // White passes at depth 2, black fills the board with h8, and at depth 1 neither side can
    // move, so finalScore applies. If the pass cost a ply, depth 0 would come right after h8 and
    // the static value would be returned instead.
    sharedTable().clear();
    gameSearchContext().board.copyPosition(board);
    EXPECT_EQ(searchMidgameRoot(gameSearchContext(), 0, 2, WHITE, -SCORE_INFINITE, SCORE_INFINITE,
                                {.useTable = true, .selective = false}),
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
    // The product is -0.034 x 128 = -4.352. Rounding must go down to -5, while a plain cast to int
    // would give -4. The margin is 1.188 x 128 = 152.064, so 152.
    EXPECT_EQ(cutChecks(14)[1].shift[30], -5);
    EXPECT_EQ(cutChecks(14)[1].margin[30], static_cast<int>(std::floor((0.164 + 8 * 0.128) * 128)));
}

TEST_F(MidgameSearchTest, BestMoveListKeepsFourMovesBestFirst) {
    // The third argument of pushBestMove is the slot the move already holds, or BEST_MOVES when it
    // is not in the list.
    Square list[BEST_MOVES] = {11, 12, 13, 14};
    pushBestMove(list, 13, 2);  // already stored: the moves before it close the gap
    EXPECT_EQ(std::vector<Square>(list, list + 4), (std::vector<Square>{13, 11, 12, 14}));
    pushBestMove(list, 15, BEST_MOVES);  // new: everything moves back, the fourth drops
    EXPECT_EQ(std::vector<Square>(list, list + 4), (std::vector<Square>{15, 13, 11, 12}));
}

TEST_F(MidgameSearchTest, EverySearchReturnsALegalMoveAndRestoresTheBoard) {
    std::mt19937 rng(9);
    for (int i = 0; i < 20; ++i) {
        const Color side = playRandomly(rng, 20 + static_cast<int>(rng() % 30));
        if (side == EMPTY) continue;
        board.generateMoves(side);
        if (board.moveListLength[board.ply] == 0) continue;
        BoardState& searched = gameSearchContext().board;
        searched.copyPosition(board);
        const BoardSnapshot before = BoardSnapshot::take(searched);
        for (int depth = 1; depth <= 6; ++depth) {
            const Square move = searchMidgameAtDepth(gameSearchContext(), side, depth, true);
            EXPECT_TRUE(board.isLegalMove(move, side)) << depth;
            before.expectUnchanged(searched);
        }
    }
}

std::vector<Square> legalMoves(Color side) {
    // Refills the list of the current ply but returns a copy, so callers can make moves or call
    // this again while iterating.
    board.generateMoves(side);
    return {board.moveList[board.ply], board.moveList[board.ply] + board.moveListLength[board.ply]};
}

// After side's move: whether the opponent has a reply that ends the game won.
bool opponentWinsWithItsReply(Color side) {
    // Call this with side's move already made on the board. A win needs both sides without a move
    // and more discs for the opponent, so a draw does not count, and neither does an opponent that
    // has to pass. The reply is taken back before returning.
    const Color other = opponent(side);
    for (const Square reply : legalMoves(other)) {
        board.makeMove(other, reply, true);
        const bool won = legalMoves(BLACK).empty() && legalMoves(WHITE).empty() &&
                         board.countDiscs(other) > board.countDiscs(side);
        board.unmakeMove(other, reply);
        if (won) return true;
    }
    return false;
}

TEST_F(MidgameSearchTest, DepthOneAvoidsAMoveThatLosesAtOnce) {
    // The move of the highest static value lets the opponent end the game with its reply.
    struct Case {
        const char* cells;
        char side;
        // The move of the side to play, not the opponent's winning reply, which the comments on
        // the cases name.
        const char* losing;
    } const cases[] = {
        // b1 then wipes white out.
        {"-----X----O-X------OX------XX------XX-------XXX-----------------", 'O', "f5"},
        // h8 then fills the board with white ahead.
        {"XXXXXXOOOXXXXOOXOOOOOXX-XOXXXOXOXXOXXXOOXXXOOOOOXXOXOXOXXOOOOOO-", 'X', "h3"},
        // c4 then leaves neither side a move, with black ahead.
        {"-OOOOOOX-XOOOOOOXXXXXXOOXX-XXOOOXXXOOOOOXXXOOOOOXXXXXXXXXXXXXXXX", 'O', "a1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        const Color side = *notation::parseCellMark(c.side);
        setPosition(c.cells, side);
        const std::vector<Square> moves = legalMoves(side);
        ASSERT_GE(moves.size(), 2u);
        Square staticBest = NO_MOVE;
        int bestValue = -SCORE_INFINITE;
        for (const Square s : moves) {
            board.makeMove(side, s, true);
            // evaluateLeaf scores for the side to move next, here the opponent, so the sign is
            // turned to compare the moves from side's view.
            const int value = -evaluateLeaf(board, opponent(side));
            const bool loses = opponentWinsWithItsReply(side);
            board.unmakeMove(side, s);
            if (value > bestValue) {
                bestValue = value;
                staticBest = s;
            }
            ASSERT_EQ(loses, squareName(s) == c.losing) << squareName(s);  // only that one loses
        }
        ASSERT_EQ(squareName(staticBest), c.losing);
        sharedTable().clear();
        gameSearchContext().board.copyPosition(board);
        const Square move = searchMidgameAtDepth(gameSearchContext(), side, 1, true);
        EXPECT_TRUE(board.isLegalMove(move, side));
        EXPECT_NE(squareName(move), c.losing);
    }
}

TEST_F(MidgameSearchTest, DepthOneTakesAMoveThatOnlyMakesTheOpponentPass) {
    // After b2, the move of the highest static value, white must pass but black plays on.
    setPosition("XXXXXX--X-OOO--OXXOOOOOOXXOOOOOOOOXXOOXOXOOXOOXOXOOOXXXOX-OOOOOO", BLACK);
    const Square b2 = toSquare(1, 1);
    int bestOther = -SCORE_INFINITE;
    for (const Square s : legalMoves(BLACK)) {
        board.makeMove(BLACK, s, true);
        const int value = -evaluateLeaf(board, WHITE);
        // An opponent without a reply is not yet a finished game: black can still move here, so
        // depth one must not treat b2 as an ending.
        if (s == b2) {
            EXPECT_TRUE(legalMoves(WHITE).empty());
            EXPECT_FALSE(legalMoves(BLACK).empty());
        } else {
            bestOther = std::max(bestOther, value);
        }
        board.unmakeMove(BLACK, s);
    }
    board.makeMove(BLACK, b2, true);
    // Confirms that b2 beats the other moves on static value, so a search that picks something
    // else must have misjudged the pass.
    ASSERT_GT(-evaluateLeaf(board, WHITE), bestOther);
    board.unmakeMove(BLACK, b2);
    sharedTable().clear();
    gameSearchContext().board.copyPosition(board);
    EXPECT_EQ(squareName(searchMidgameAtDepth(gameSearchContext(), BLACK, 1, true)), "b2");
}

}  // namespace
