/*
 * Checks searches that run under a time budget: they must answer in time with a legal move, report
 * what they reached, and leave the board and table fit for further searching. The tests set up the
 * engine, put a position on the global board, hand it to a search together with a SearchContext,
 * and read the outcome from the report and the context. Where a board must survive the search, a
 * snapshot taken beforehand is compared with it afterwards.
 */
#include "SearchFixture.h"

#include <chrono>
#include <memory>
#include <string>

#include "ai/RootSearch.h"
#include "ai/Scores.h"
#include "ai/SearchDeadline.h"

namespace {

using Clock = std::chrono::steady_clock;

// Far above any budget below: an answer this late means the search ignored its deadline.
constexpr double ANSWER_BOUND_SECONDS = 2.0;

// 14 empties, exact score +18 by g8 (the suite's #1).
constexpr const char* SMALL_ENDGAME =
    "--XXXXX--OOOXX-O-OOOXXOX-OXOXOXXOXXXOXXX--XOXOXX-XXXOOO--OOOOO--";
constexpr int SMALL_ENDGAME_SCORE = 18;

// Resets the engine before each test and clears the endgame flags of the shared game context, so
// that flags set by an earlier test do not carry over.
class TimedSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        initSearchEngine();
        clearEndgameFlags(gameSearchContext());
    }
};

// Generates the side's moves on the global board and looks for the move among those of the current
// ply. This overwrites the board's move list, and the board must still hold the position that was
// searched.
bool isLegal(Square move, Color side) {
    if (move == NO_MOVE) return false;
    board.generateMoves(side);
    const int ply = board.ply;
    return std::find(board.moveList[ply], board.moveList[ply] + board.moveListLength[ply], move) !=
           board.moveList[ply] + board.moveListLength[ply];
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct ShortBudgetCase {
    const char* name;
    const char* cells;
    Color side;
    // May be 0: the test still asks for a legal move and a depth of at least 1, so the first
    // iteration has to finish whatever the clock says.
    double seconds;
} const SHORT_BUDGETS[] = {
    {"opening, 0.2 s", OPENING, BLACK, 0.2},
    {"opening, no time at all", OPENING, BLACK, 0.0},
    {"hard endgame, 0.05 s", HARD_ENDGAME, BLACK, 0.05},
};

TEST_F(TimedSearchTest, ShortBudgetsAnswerALegalMoveSoonWithTheBoardUnchanged) {
    for (const ShortBudgetCase& c : SHORT_BUDGETS) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not once per case, so the engine is reset here again
        // before the position is set.
        initSearchEngine();
        setPosition(c.cells, c.side);
        const BoardSnapshot before = BoardSnapshot::take();
        auto context = std::make_unique<SearchContext>();
        SearchReport report{};
        const auto start = Clock::now();
        const Square move = computeTimedMove(*context, board, c.side, SUB_SEARCH, c.seconds,
                                             MAX_TIMED_DEPTH, &report);
        EXPECT_LT(secondsSince(start), ANSWER_BOUND_SECONDS);
        EXPECT_TRUE(isLegal(move, c.side)) << squareName(move);
        EXPECT_GE(report.depth, 1);
        EXPECT_NE(report.type, REPORT_EXACT);  // none of them is solved this soon
        // The next line reads the first move of the variation, which means something only when the
        // variation is not empty.
        ASSERT_GT(context->state.variationLength[0], 0);
        EXPECT_EQ(context->state.variation[0][0], move);
        // The context outlives the search, and a deadline left active could cut short the next
        // search on it.
        EXPECT_FALSE(context->deadline.active);
        before.expectUnchanged();
        // The context has a board of its own, which must also be back at the root position.
        before.expectUnchanged(context->board);
    }
}

TEST_F(TimedSearchTest, AGenerousBudgetPlaysTheUnboundedSearchsMove) {
    constexpr double GENEROUS = 1000.0;
    // Both searches get this same depth limit, so only the clock could make their moves differ,
    // and 1000 seconds keeps it out of play.
    constexpr int DEPTH = 8;
    setPosition(OPENING, BLACK);
    auto unbounded = std::make_unique<SearchContext>();
    SearchReport expected{};
    const Square expectedMove =
        computeMove(*unbounded, board, BLACK, SUB_SEARCH, DEPTH, 0, 0, &expected);
    initSearchEngine();
    setPosition(OPENING, BLACK);
    auto timed = std::make_unique<SearchContext>();
    SearchReport report{};
    const Square move =
        computeTimedMove(*timed, board, BLACK, SUB_SEARCH, GENEROUS, DEPTH, &report);
    EXPECT_EQ(squareName(move), squareName(expectedMove));
    EXPECT_EQ(report.type, REPORT_MIDGAME);
    EXPECT_EQ(report.depth, DEPTH);

    // Near the end it fits the exact solve.
    initSearchEngine();
    // The context is reused, now with the full timed depth allowed, so the search can go on from
    // mid-game iterations to the exact solve.
    setPosition(SMALL_ENDGAME, BLACK);
    const Square solved =
        computeTimedMove(*timed, board, BLACK, SUB_SEARCH, GENEROUS, MAX_TIMED_DEPTH, &report);
    EXPECT_EQ(squareName(solved), "g8");
    EXPECT_EQ(report.type, REPORT_EXACT);
    EXPECT_EQ(report.score, SMALL_ENDGAME_SCORE * DISC_SCORE);
}

// A search stopped by its deadline stores nothing it did not finish: a proven solve after a
// stopped mid-game search and stopped solves, on the same table and board, still finds the
// exact score.
TEST_F(TimedSearchTest, StoppedSearchesLeaveTheBoardAndTableSound) {
    constexpr double TOO_SHORT = 0.01;
    setPosition(HARD_ENDGAME, BLACK);
    auto context = std::make_unique<SearchContext>();
    // The searches below are called directly on the context and play on its board, so the position
    // is copied there first and the snapshot is taken from that copy.
    context->board.copyPosition(board);
    const BoardSnapshot before = BoardSnapshot::take(context->board);

    // The deadline is armed anew before each of the three searches, each time with the node count
    // the context has reached by then.
    armDeadline(context->deadline, TOO_SHORT, context->state.nodes);
    // Ten milliseconds are far too few for depth 20. A stopped iteration returns NO_MOVE, so a
    // caller has to fall back on the move of an earlier one.
    EXPECT_EQ(searchMidgameAtDepth(*context, BLACK, 20, false), NO_MOVE);
    EXPECT_TRUE(context->deadline.expired);
    before.expectUnchanged(context->board);
    // The table was fresh: the root, never finished, has no entry.
    EXPECT_FALSE(context->table->probe(context->board, MIDGAME_SEARCH, context->salt).found);

    // The solve's selective steps, then a proven solve alone.
    armDeadline(context->deadline, TOO_SHORT, context->state.nodes);
    solveEndgame(*context, BLACK, false);
    EXPECT_TRUE(context->deadline.expired);
    before.expectUnchanged(context->board);
    armDeadline(context->deadline, TOO_SHORT, context->state.nodes);
    solveFromPosition(*context, BLACK, -SOLVE_INFINITE, SOLVE_INFINITE, 0);
    EXPECT_TRUE(context->deadline.expired);
    before.expectUnchanged(context->board);

    expectHardEndgameSolved(*context, before);
}

TEST_F(TimedSearchTest, ATimedRankingKeepsItsLastFinishedIteration) {
    struct Case {
        const char* name;
        const char* cells;
        double seconds;
        int type;
    } const cases[] = {
        {"opening, 0.1 s: a mid-game ranking", OPENING, 0.1, REPORT_MIDGAME},
        {"no time at all: the first ranking", OPENING, 0.0, REPORT_MIDGAME},
        {"small endgame, ample time: solved", SMALL_ENDGAME, 1000.0, REPORT_EXACT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        initSearchEngine();
        setPosition(c.cells, BLACK);
        const BoardSnapshot before = BoardSnapshot::take();
        // Counted before the search, to check later that no move is missing from the ranking. The
        // snapshot is older than this call, so generating moves must not alter what it compares.
        board.generateMoves(BLACK);
        const int legal = board.moveListLength[board.ply];
        SearchContext& context = gameSearchContext();
        const auto start = Clock::now();
        const Square best = rankMovesTimed(context, board, BLACK, c.seconds);
        EXPECT_LT(secondsSince(start), ANSWER_BOUND_SECONDS);
        before.expectUnchanged();
        // Also guards the calls below: the indices 0 to legal - 1 are valid only if there are that
        // many candidates.
        ASSERT_EQ(candidateCount(context), legal);
        EXPECT_EQ(getCandidate(context, 0).move, best);
        for (int i = 0; i < legal; ++i) {
            const Candidate cand = getCandidate(context, i);
            EXPECT_TRUE(isLegal(cand.move, BLACK));
            EXPECT_EQ(cand.report.type, c.type) << squareName(cand.move);
            // An iteration stopped half-way would leave candidates of two different depths in the
            // list. Equal depths show that the ranking comes from one finished iteration.
            if (i > 0) {
                EXPECT_EQ(cand.report.depth, getCandidate(context, 0).report.depth);
            }
        }
        if (c.type == REPORT_EXACT) {
            EXPECT_EQ(squareName(best), "g8");
            // Ranked for the side to move: the candidates' reports are its own.
            EXPECT_EQ(getCandidate(context, 0).report.score, SMALL_ENDGAME_SCORE * DISC_SCORE);
        }
    }
}

}  // namespace
