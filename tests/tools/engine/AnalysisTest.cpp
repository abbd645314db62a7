/*
 * Checks game analysis at both ends of a game, and the text printed from it. Near the end, where a
 * solve is within reach, the reported scores are compared with the exact values of the positions.
 * In the opening, where scores are estimates, only the relations between them are tested. The
 * printing test fills in a result by hand and so runs no search.
 */
#include <sstream>
#include <string>

#include "Analysis.h"
#include "MoveText.h"
#include "NboardTestSupport.h"

namespace {

constexpr int EXACT_DEPTH = 6;  // level 94: exact from 7 empties
constexpr int SOLVED_EMPTIES = 7;

// The game's end from its last 7 empties on: every position solved exactly.
GameRecord endOf(const char* moves) {
    // Walks to the first position with at most 7 empties and starts a new record there, so entry i
    // of the result is entry from + i of the game. The game must get that far, as nothing else
    // stops the loop.
    const GameRecord game = gameOf(moves);
    std::size_t from = 0;
    while (game.positionBefore(from).empties() > SOLVED_EMPTIES) ++from;
    GameRecord end(game.positionBefore(from));
    for (std::size_t i = from; i < game.moves().size(); ++i) end.play(game.moves()[i]);
    return end;
}

// Ample for a solve of 7 empties: a ranking within it ends solved.
constexpr double AMPLE_SECONDS = 1000;

TEST(Analysis, EndgameScoresAreTheExactValuesOfPlayedAndBestMoves) {
    Engine& engine = testEngine();
    SearchLimits timed = scoringLimits(limitsForDepth(EXACT_DEPTH));
    timed.seconds = AMPLE_SECONDS;
    // The same limits run once without and once with a time budget, and both must give the exact
    // values.
    for (const SearchLimits& limits : {scoringLimits(limitsForDepth(EXACT_DEPTH)), timed})
        for (const char* moves : {GAME_WITH_TWO_PASSES, GAME_WITH_EARLY_PASS}) {
            SCOPED_TRACE(limits.seconds > 0 ? "within a time budget" : "to a depth");
            const GameRecord end = endOf(moves);
            const GameAnalysis a = analyzeGame(engine, end, limits);
            ASSERT_EQ(a.moves.size(), end.moves().size());
            SideTotals totals[3];
            for (std::size_t i = 0; i < a.moves.size(); ++i) {
                const MoveAnalysis& m = a.moves[i];
                const GamePosition p = end.positionBefore(i);
                EXPECT_EQ(m.number, static_cast<int>(i) + 1);
                EXPECT_EQ(m.side, p.side());
                EXPECT_EQ(m.played, end.moves()[i]);
                if (m.played == NO_MOVE) continue;
                GamePosition after = p;
                after.play(m.played);
                EXPECT_TRUE(m.exact) << i;
                // Scores count 128 per disc, so a win by 3 is 384. The value after the move is the
                // opponent's, hence the minus sign below.
                EXPECT_EQ(m.bestScore, 128 * exactValue(p)) << i;
                EXPECT_EQ(m.playedScore, -128 * exactValue(after)) << i;
                EXPECT_EQ(m.error, m.bestScore - m.playedScore) << i;
                GamePosition best = p;
                // Several moves can tie, so the best move is judged by the value it keeps and not
                // by its square.
                ASSERT_TRUE(best.play(m.best));
                EXPECT_EQ(-exactValue(best), exactValue(p)) << i;
                totals[m.side].moves += 1;
                totals[m.side].error += m.error;
                totals[m.side].mistakes += m.error > 0;
            }
            for (Color c : {BLACK, WHITE}) {
                EXPECT_EQ(a.totals[c].moves, totals[c].moves);
                EXPECT_EQ(a.totals[c].error, totals[c].error);
                EXPECT_EQ(a.totals[c].mistakes, totals[c].mistakes);
            }
        }
}

TEST(Analysis, MidgameErrorsAreNeverNegativeZeroForTheBestMoveAndMadeByRandomPlay) {
    const GameRecord whole = gameOf(GAME_WITH_EARLY_PASS);
    GameRecord opening;
    for (std::size_t i = 0; i < 20; ++i) opening.play(whole.moves()[i]);
    Engine& engine = testEngine();
    const GameAnalysis a = analyzeGame(engine, opening, scoringLimits(limitsForDepth(4)));
    for (const MoveAnalysis& m : a.moves) {
        if (m.played == NO_MOVE) continue;
        EXPECT_GE(m.error, 0) << m.number;
        // Estimates can rate the played move above the best one: best 100 and played 130 give 0,
        // not -30.
        EXPECT_EQ(m.error, std::max(0, m.bestScore - m.playedScore)) << m.number;
        if (m.played == m.best) {
            EXPECT_EQ(m.error, 0) << m.number;
        }
        EXPECT_FALSE(m.exact) << m.number;
        EXPECT_EQ(m.depth, 4) << m.number;
    }
    // Twenty entries alternate the sides, ten each, and the pass is not counted as a move.
    EXPECT_EQ(a.totals[BLACK].moves, 9);  // black passed at entry 9
    EXPECT_EQ(a.totals[WHITE].moves, 10);
    // The game's moves were drawn at random: both sides lose something.
    EXPECT_GT(a.totals[BLACK].error, 0);
    EXPECT_GT(a.totals[WHITE].error, 0);
}

TEST(Analysis, PrintsOneLinePerEntryAndATotalPerSide) {
    GameAnalysis a;
    a.moves.push_back({1, BLACK, toSquare(5, 4), toSquare(5, 4), 64, 64, 0, 4, false});
    a.moves.push_back({2, WHITE, NO_MOVE, NO_MOVE, 0, 0, 0, 0, false});
    // At 128 per disc, -256 prints as -2.00, 320 as +2.50 and the error of 576 as 4.50.
    a.moves.push_back({3, BLACK, A1, H8, -256, 320, 576, 6, true});
    a.totals[BLACK] = {2, 576, 1};
    std::ostringstream out;
    printAnalysis(out, a);
    EXPECT_EQ(out.str(),
              "move number=1 side=black played=f5 score=+0.50 best=f5 best_score=+0.50 "
              "error=0.00 depth=4 solved=no\n"
              "move number=2 side=white played=pass\n"
              "move number=3 side=black played=a1 score=-2.00 best=h8 best_score=+2.50 "
              "error=4.50 depth=6 solved=yes\n"
              "total side=black moves=2 error=4.50 mistakes=1\n"
              "total side=white moves=0 error=0.00 mistakes=0\n");
}

}  // namespace
