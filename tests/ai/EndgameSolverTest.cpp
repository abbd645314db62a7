#include "SearchFixture.h"

#include "FfoCases.h"
#include "ai/LastFlips.h"
#include "ai/SearchContext.h"
#include "ai/Stability.h"

namespace {

class EndgameSolverTest : public ::testing::Test {
  protected:
    void SetUp() override { initSearchEngine(); }
};

Color sideOf(char c) {
    return *notation::parseCellMark(c);
}

TEST_F(EndgameSolverTest, LastFlipCountsMatchTheMailbox) {
    std::mt19937 rng(7);
    for (int game = 0; game < 300; ++game) {
        playRandomly(rng, 1);
        for (int i = 0; i < 64; ++i) {
            // Fill every square but one at random and count that square's flips both ways.
            const Square s = toSquare(i % 8, i / 8);
            Color cells[CELL_BLOCK_SIZE];
            std::memcpy(cells, board.cells, sizeof cells);
            for (int j = 0; j < 64; ++j) {
                board.cells[toSquare(j % 8, j / 8)] = (rng() & 1) ? BLACK : WHITE;
            }
            board.cells[s] = EMPTY;
            for (Color c : {BLACK, WHITE}) {
                const std::uint64_t mover = toBitboards(board, c).own.bits();
                const int flips = board.makeMoveNoHash(c, s);
                if (flips) board.unmakeMoveNoHash(c, s);
                ASSERT_EQ(countLastFlips(s, mover), flips) << squareName(s);
            }
            std::memcpy(board.cells, cells, sizeof cells);
        }
    }
}

TEST_F(EndgameSolverTest, StableEdgeDiscs) {
    // Edge contents, position 0 first: X own, O opponent, - empty.
    struct Case {
        const char* edge;
        const char* stable;  // '1' for a stable disc
    } cases[] = {
        {"X-------", "10000000"},                            // a corner never flips
        {"XXXX----", "11110000"},                            // a run from a corner
        {"-XXXXXX-", "00000000"},                            // no corner: all can flip
        {"XXXXXXXX", "11111111"},                            // a full edge
        {"XOOOOOOX", "11111111"}, {"-OXXXXO-", "00111100"},  // only b and g can still be flanked
        {"XO------", "10000000"},  // O can still be flanked once X reaches c1
        {"OOXXXXOO", "11111111"},
    };
    for (const Case& c : cases) {
        int content = 0, power = 1;
        for (int i = 0; i < 8; ++i, power *= 3) {
            const int digit = *notation::parseCellMark(c.edge[i]);  // a cell code is its digit
            content += digit * power;
        }
        std::string got;
        for (int i = 0; i < 8; ++i) got += (stableEdgeMask(content) >> i & 1) ? '1' : '0';
        EXPECT_EQ(got, c.stable) << c.edge;
    }
}

TEST_F(EndgameSolverTest, ExactScoresOfTheEndgameSuite) {
    for (const FfoCase& c : FFO_CASES) {
        SCOPED_TRACE("position " + std::to_string(c.number));
        initSearchEngine();
        setPosition(c.cells, sideOf(c.side));
        SearchContext context;
        context.board.copyPosition(board);
        const BoardSnapshot before = BoardSnapshot::take(context.board);
        const Square move = solveEndgame(context, sideOf(c.side), false);
        before.expectUnchanged(context.board);
        EXPECT_EQ(context.state.report.type, REPORT_EXACT);
        EXPECT_EQ(context.state.report.score, c.score * 128);
        EXPECT_NE(std::string(c.bestMoves).find(squareName(move)), std::string::npos)
            << squareName(move);
    }
}

TEST_F(EndgameSolverTest, WinDrawLossAgreesInSignWithTheExactScore) {
    for (const FfoCase& c : FFO_CASES) {
        if (c.number > 19) continue;
        SCOPED_TRACE("position " + std::to_string(c.number));
        initSearchEngine();
        setPosition(c.cells, sideOf(c.side));
        SearchContext context;
        context.board.copyPosition(board);
        solveEndgame(context, sideOf(c.side), true);
        EXPECT_EQ(context.state.report.type, REPORT_WLD);
        const int expected = c.score > 0 ? RESULT_WIN : c.score < 0 ? RESULT_LOSS : RESULT_DRAW;
        EXPECT_EQ(context.state.report.result, expected);
    }
}

TEST_F(EndgameSolverTest, SmallEndgamesEqualMinimaxWithAndWithoutCutsAndTable) {
    std::mt19937 rng(11);
    const SolverOptions variants[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    SearchContext context;
    int solved = 0;
    while (solved < 60) {
        const int empties = 1 + static_cast<int>(rng() % 11);
        const Color side = playRandomly(rng, empties);
        if (side == EMPTY) continue;
        ++solved;
        const int expected = minimax(side, false);
        context.board.copyPosition(board);
        const BoardSnapshot before = BoardSnapshot::take(context.board);
        for (const SolverOptions& v : variants) {
            context.solver.options = v;
            sharedTable().clear();
            // A window around every possible score, and narrow windows around the answer.
            EXPECT_EQ(solveFromPosition(context, side, -64, 64, 0), expected) << empties;
            const int low = solveFromPosition(context, side, expected - 1, expected + 1, 0);
            EXPECT_EQ(low, expected);
            EXPECT_GE(solveFromPosition(context, side, expected - 3, expected - 1, 0),
                      expected - 1);
            EXPECT_LE(solveFromPosition(context, side, expected + 1, expected + 3, 0),
                      expected + 1);
            before.expectUnchanged(context.board);
        }
    }
}

TEST_F(EndgameSolverTest, LastSquareRules) {
    // Black everywhere but a2 (white) and h8 (empty): nobody can play h8, so it goes to
    // black, who is ahead. Then a board where white must pass and black takes h8 through g8.
    const std::string allBlack = "XXXXXXXXOXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX-";
    const std::string whitePasses =
        "OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOXO-";
    struct Case {
        const std::string& cells;
        Color side;
        int score;
    } cases[] = {
        {allBlack, BLACK, 62},
        {allBlack, WHITE, -62},
        {whitePasses, WHITE, 58},  // black plays h8 and flips g8: 3 to 61
        {whitePasses, BLACK, -58},
    };
    SearchContext context;
    for (const Case& c : cases) {
        setPosition(c.cells, c.side);
        context.board.copyPosition(board);
        EXPECT_EQ(solveFromPosition(context, c.side, -64, 64, 0), c.score) << c.side;
        EXPECT_EQ(minimax(c.side, false), c.score) << c.side;
    }
}

}  // namespace
