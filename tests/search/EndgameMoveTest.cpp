#include "SearchFixture.h"

#include "ai/RootSearch.h"
#include "ai/SearchContext.h"
#include "engine/Engine.h"

namespace {

class EndgameMoveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = startGameEngine();
        ASSERT_EQ(computerPlayerStatus(), DataStatus::READY);
    }
    void put(const char* text, Color side) {
        engine->setPosition(cellsFromText(text).data(), side);
    }
    Engine* engine = nullptr;
};

// Every legal move of `side` with its final margin by plain minimax.
std::vector<std::pair<Square, int>> moveValues(Color side) {
    board.generateMoves(side);
    const int ply = board.ply;
    const std::vector<Square> moves(board.moveList[ply],
                                    board.moveList[ply] + board.moveListLength[ply]);
    std::vector<std::pair<Square, int>> values;
    for (Square m : moves) {
        board.makeMoveNoHash(side, m);
        values.emplace_back(m, -minimax(opponent(side)));
        board.unmakeMoveNoHash(side, m);
    }
    return values;
}

int bestOf(const std::vector<std::pair<Square, int>>& values) {
    int best = -100;
    for (const auto& [move, v] : values) best = std::max(best, v);
    return best;
}

// The value of `move`, or a value below every margin when it is not legal.
int valueOf(const std::vector<std::pair<Square, int>>& values, Square move) {
    for (const auto& [m, v] : values) {
        if (m == move) return v;
    }
    return -100;
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

struct SmallEnding {
    const char* what;
    const char* cells;
    char side;
};

// In every position but the first, the first move the generator lists is not the best.
constexpr SmallEnding SMALL_ENDINGS[] = {
    {"one empty", "XXXXXXXXXXXOXXX-XXXOOOXOXXXOXXXXXXOOOOXXOOXOXXOXOOOXXOXXOOOXXXXX", 'O'},
    {"two empties, one of two moves wins",
     "X-OOOOOOXXOOOXOOXOXOOOXOXXOXXXXXXOXOXOXXOXXXXXXXXOXXXOOX-OOOOOOO", 'X'},
    {"two empties, the best move makes the opponent pass",
     "OOOOOOOXXOOOOOXXX-OXXXXXXXXOXXXXXXXXOXXXOXOXXOOOOOXOXOOOOOOOOOO-", 'X'},
    {"two empties, a draw", "OOOOOOOXXOOOOXXXXXXOXXXXXXOOXXXXXOOXXXXXXOOXXXOOX-OXXOOOX-OOOOOO",
     'X'},
    {"three empties, one of two moves wins",
     "OO-XXXOOO-OXXOOOOOOXXOOOOOOOXXOOXOXXOOXOXXOXXXXXXXXOOOOOXX-XOOOO", 'O'},
    {"three empties, the best moves make the opponent pass",
     "-XXXXXXXOXXXOOXXOOOXOOOXOOOOXXOXOOOOXOXXOOOXXXXXOOXXXXXXOX-XXO-X", 'O'},
    {"three empties, a draw", "OXXXXXXOO-XXOXXOOXXOXOXOOXOXXOXOOOXXXOXOOXOOXOXOXXOXOOOOXOX-XOO-",
     'O'},
    {"four empties, one of two moves wins",
     "O-OOOOO-OOOOOOOOOOOOXXOXOOXXOOX-OOXXOXX-OOXOXXOXOXOOOOOOXOOOOOOO", 'X'},
    {"four empties, the best move makes the opponent pass",
     "-OOOOOOXOOOOOOOX-OOOOOOXXOOOOOOXXXXOOOO-XOXXOXXXXOOOXO-XXXXXXXOX", 'X'},
    {"four empties, a draw", "X-OOOOO-OX-OOXOOOXXOXXOXOXOOOOOXOOOOOXOXOOOOXXOXOOOXOOXXOOOOOO-X",
     'X'},
};

TEST_F(EndgameMoveTest, TheLastMovesAreTheBest) {
    for (const SmallEnding& e : SMALL_ENDINGS) {
        SCOPED_TRACE(e.what);
        const Color side = *notation::parseCellMark(e.side);
        put(e.cells, side);
        const auto values = moveValues(side);
        const int best = bestOf(values);

        // In a game: the computer's earlier solve left its endgame flag set, so no mid-game
        // search runs and the solve alone must give the move.
        engine->userColor = opponent(side);
        engine->setLevel(side, 100);
        computeMove(gameSearchContext(), board, side, {.keepHistory = true, .useBook = true}, 12,
                    18, 20, nullptr);
        const Square played = engine->playCom();
        EXPECT_EQ(valueOf(values, played), best) << squareName(played);

        // A solve on its own, exact and win/draw/loss.
        put(e.cells, side);
        SearchContext context;
        context.board.copyPosition(board);
        const Square exact = solveEndgame(context, side, false);
        EXPECT_EQ(valueOf(values, exact), best) << squareName(exact);
        EXPECT_EQ(context.state.report.score, 128 * best);
        context.board.copyPosition(board);
        const Square wld = solveEndgame(context, side, true);
        EXPECT_EQ(sign(valueOf(values, wld)), sign(best)) << squareName(wld);
    }
}

TEST_F(EndgameMoveTest, RandomEndingsPlayedOutByTheTopLevelsLoseNothing) {
    // The computer plays both sides from 8 empties to the end of one game: every move keeps
    // the best final margin.
    std::mt19937 rng(17);
    for (const int level : {99, 100}) {
        for (int game = 0; game < 6; ++game) {
            const Color side = playRandomly(rng, 8);
            if (side == EMPTY) continue;
            Color cells[64];
            for (int i = 0; i < 64; ++i) cells[i] = board.cells[toSquare(i % 8, i / 8)];
            engine->setPosition(cells, side);
            engine->setLevel(BLACK, level);
            engine->setLevel(WHITE, level);
            while (!engine->isGameOver()) {
                const Color c = engine->turnColor;
                if (!engine->isCanPlay(c)) {
                    engine->pass();
                    continue;
                }
                const auto values = moveValues(c);
                const int empties = 64 - board.countDiscs(BLACK) - board.countDiscs(WHITE);
                const Square move = engine->playCom();
                EXPECT_EQ(valueOf(values, move), bestOf(values))
                    << "level " << level << " at " << empties << " empties played "
                    << squareName(move);
            }
        }
    }
}

TEST_F(EndgameMoveTest, OnceTheEndgameIsReachedOnlyTheSolverSearches) {
    std::mt19937 rng(23);
    Color side = EMPTY;
    while (side == EMPTY) side = playRandomly(rng, 10);
    Color cells[64];
    for (int i = 0; i < 64; ++i) cells[i] = board.cells[toSquare(i % 8, i / 8)];
    engine->setPosition(cells, side);
    ASSERT_TRUE(engine->isCanPlay(side));
    constexpr int UNTOUCHED = 123456;
    SearchReport report{};

    // A solve without keeping history leaves the mid-game search free to run again.
    computeMove(gameSearchContext(), board, side, {.keepHistory = false, .useBook = false}, 4, 10,
                10, &report);
    gameSearchContext().state.lastScore = UNTOUCHED;
    EXPECT_TRUE(
        board.isLegalMove(computeMove(gameSearchContext(), board, side,
                                      {.keepHistory = true, .useBook = false}, 4, 6, 6, &report),
                          side));
    EXPECT_EQ(report.type, REPORT_MIDGAME);
    EXPECT_NE(gameSearchContext().state.lastScore, UNTOUCHED);

    // With history the solve marks the endgame reached: later moves only solve ...
    const Square solved = computeMove(gameSearchContext(), board, side,
                                      {.keepHistory = true, .useBook = false}, 4, 10, 10, &report);
    EXPECT_EQ(report.type, REPORT_EXACT);
    const int score = report.score;
    gameSearchContext().state.lastScore = UNTOUCHED;
    EXPECT_EQ(computeMove(gameSearchContext(), board, side, {.keepHistory = true, .useBook = false},
                          4, 10, 10, &report),
              solved);
    EXPECT_EQ(report.type, REPORT_EXACT);
    EXPECT_EQ(report.score, score);
    EXPECT_EQ(gameSearchContext().state.lastScore, UNTOUCHED);  // no mid-game iteration ran
    // ... and with limits below the empties nothing is searched at all.
    EXPECT_EQ(computeMove(gameSearchContext(), board, side, {.keepHistory = true, .useBook = false},
                          4, 6, 6, &report),
              NO_MOVE);
    EXPECT_EQ(report.type, REPORT_NONE);
    // The other side keeps its own flag; clearing them (a new game, an undo) frees both.
    const Color other = opponent(side);
    board.generateMoves(other);
    if (board.moveListLength[board.ply] > 0) {
        EXPECT_TRUE(board.isLegalMove(
            computeMove(gameSearchContext(), board, other, {.keepHistory = true, .useBook = false},
                        4, 6, 6, &report),
            other));
    }
    clearEndgameFlags(gameSearchContext());
    EXPECT_TRUE(
        board.isLegalMove(computeMove(gameSearchContext(), board, side,
                                      {.keepHistory = true, .useBook = false}, 4, 6, 6, &report),
                          side));
    EXPECT_EQ(report.type, REPORT_MIDGAME);
}

}  // namespace
