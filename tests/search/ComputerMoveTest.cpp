/*
 * Checks how the computer player picks its move, first through the engine facade and then by
 * calling computeMove and rankMoves directly. The tests share the global board and the one context
 * from gameSearchContext(), so what one call leaves there is visible to the next. Some tests rely
 * on this: they plant a node count or a candidate list and check that playCom left it alone. The
 * replaced operator new counts heap allocations while a flag is set, and the last test sets it
 * around two searches.
 */
#include "SearchFixture.h"

#include <cstdlib>
#include <new>

#include "ai/RootSearch.h"
#include "engine/Engine.h"
#include "engine/LevelTable.h"

// Replacing the global allocation functions pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts heap allocations while `counting` is set, to show that searches allocate nothing.
namespace {
bool counting = false;
int allocations = 0;
}  // namespace

// The default operator new[] and std::allocator also end up here, so containers are counted too. A
// size of 0 is raised to 1 because malloc(0) may return null, which would look like exhausted
// memory and throw.
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class ComputerMoveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = startGameEngine();
        ASSERT_EQ(computerPlayerStatus(), DataStatus::READY);
        engine->newGame();
    }
    Engine* engine = nullptr;
};

// Plays a whole game between two levels through the facade, as the play scene does.
void playGame(Engine* engine, int blackLevel, int whiteLevel) {
    engine->newGame();
    engine->userColor = WHITE;
    engine->setLevel(BLACK, blackLevel);
    engine->setLevel(WHITE, whiteLevel);
    int moves = 0;
    while (!engine->isGameOver()) {
        const Color c = engine->turnColor;
        if (!engine->isCanPlay(c)) {
            engine->pass();
            continue;
        }
        board.generateMoves(c);
        // Copied before playCom, which makes the move and so changes the board and the ply that
        // selects this list.
        const std::vector<Square> legal(
            board.moveList[board.ply], board.moveList[board.ply] + board.moveListLength[board.ply]);
        const Square move = engine->playCom();
        ASSERT_NE(std::find(legal.begin(), legal.end(), move), legal.end())
            << "level " << engine->level[c] << " played " << squareName(move);
        // Four discs are on the board at the start, so at most 60 can be placed. A failure returns
        // from playGame alone, and the caller goes on to the next pairing.
        ASSERT_LT(++moves, 61);
    }
    // This amounts to discs == board.ply + 4, so ply must count placed discs and not passes. A
    // game ending at ply 57 has 61 discs: 61 + (64 - 57 - 4) = 64.
    EXPECT_EQ(engine->getDiskCount(BLACK) + engine->getDiskCount(WHITE) + (64 - board.ply - 4), 64);
}

TEST_F(ComputerMoveTest, LevelsAcrossTheRangeFinishGamesWithLegalMoves) {
    const std::pair<int, int> pairings[] = {{0, 10},  {24, 26}, {50, 60},
                                            {75, 85}, {92, 93}, {95, 94}};
    for (const auto& [black, white] : pairings) {
        SCOPED_TRACE(std::to_string(black) + " vs " + std::to_string(white));
        playGame(engine, black, white);
    }
}

TEST_F(ComputerMoveTest, ASingleLegalMoveIsPlayedWithoutSearch) {
    // White's only move is h8 (it flips g8 back).
    const std::string text = "OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOXXXXXX-";
    engine->setPosition(cellsFromText(text).data(), WHITE);
    ASSERT_EQ(engine->legalMoveCount[WHITE], 1);
    engine->setLevel(WHITE, 100);
    // A marker: a search that counted its nodes would change it, so finding it intact shows that
    // the forced move was played directly, even at level 100.
    gameSearchContext().state.nodes = 4242;
    EXPECT_EQ(engine->playCom(), toSquare(7, 7));
    EXPECT_EQ(gameSearchContext().state.nodes, 4242u);
}

TEST_F(ComputerMoveTest, RankedChoicePlaysTheCandidateOfTheScheduledRank) {
    engine->userColor = WHITE;
    engine->setLevel(BLACK, 10);
    for (const char* m : {"f5", "d6", "c3", "d3"}) {
        if (engine->turnColor == BLACK) {
            engine->playUser(m[0] - 'a', m[1] - '1');
        } else {
            engine->playUser(m[0] - 'a', m[1] - '1');
        }
    }
    // Every entry asks for the second-best move.
    engine->profileSchedule[BLACK].assign(100, 0);
    engine->rankSchedule[BLACK][0].assign(100, 1);
    ASSERT_GT(engine->legalMoveCount[BLACK], 1);
    const Square move = engine->playCom();
    ASSERT_GE(candidateCount(gameSearchContext()), 2);
    EXPECT_EQ(move, getCandidate(gameSearchContext(), 1).move);
    // Candidates are sorted best first.
    for (int i = 1; i < candidateCount(gameSearchContext()); ++i) {
        EXPECT_GE(getCandidate(gameSearchContext(), i - 1).report.score,
                  getCandidate(gameSearchContext(), i).report.score);
    }
}

TEST_F(ComputerMoveTest, AFirstCornerChanceOverridesTheRankedChoice) {
    // Random play until black, the computer, first has a corner among its moves.
    std::mt19937 rng(21);
    engine->userColor = WHITE;
    engine->setLevel(BLACK, 10);
    auto blackHasCorner = [&] {
        board.generateMoves(BLACK);
        for (int i = 0; i < board.moveListLength[board.ply]; ++i) {
            if (isCorner(board.moveList[board.ply][i])) return true;
        }
        return false;
    };
    // A single legal move is played without any choice, so black needs at least two for the corner
    // to compete with the scheduled rank. The fixed seed repeats the same game on each run.
    while (!(engine->turnColor == BLACK && board.ply > 1 && engine->legalMoveCount[BLACK] > 1 &&
             blackHasCorner())) {
        ASSERT_FALSE(engine->isGameOver());
        const Color c = engine->turnColor;
        if (!engine->isCanPlay(c)) {
            engine->pass();
            continue;
        }
        board.generateMoves(c);
        const Square s = board.moveList[board.ply][rng() % board.moveListLength[board.ply]];
        engine->playUser(squareColumn(s), squareRow(s));
    }
    engine->profileSchedule[BLACK].assign(100, 0);
    engine->rankSchedule[BLACK][0].assign(100, 1);
    const int ply = board.ply;
    // Rank 1 is scheduled for black, so without the corner rule playCom would rank black's moves
    // and refill this list, as in the test above.
    rankMoves(gameSearchContext(), board, WHITE, 1, 1,
              1);  // leaves a candidate list of another position
    const int before = candidateCount(gameSearchContext());
    engine->playCom();
    EXPECT_EQ(engine->cornerChancePly[BLACK], ply);
    EXPECT_EQ(candidateCount(gameSearchContext()), before);  // no ranking: the best move was played
}

TEST_F(ComputerMoveTest, ComputeMoveReportsNoMoveAndBookMoves) {
    SearchReport report{};
    // The start position is in the book.
    const Square first = computeMove(gameSearchContext(), board, BLACK,
                                     {.keepHistory = true, .useBook = true}, 4, 4, 4, &report);
    EXPECT_EQ(report.fromBook, 1);
    EXPECT_EQ(report.type, REPORT_NO_SEARCH);
    EXPECT_TRUE(board.isLegalMove(first, BLACK));
    // Without the book the mid-game search decides.
    computeMove(gameSearchContext(), board, BLACK, {.keepHistory = true, .useBook = false}, 4, 4, 4,
                &report);
    EXPECT_EQ(report.type, REPORT_MIDGAME);
    EXPECT_EQ(report.depth, 4);
    // A side without moves.
    const std::string text = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXO-";
    // White owns just g8, and h8 is the one empty square. Black could flip g8 from there, but no
    // line from h8 has black discs closed off by a white one, so white has no move.
    engine->setPosition(cellsFromText(text).data(), BLACK);
    EXPECT_EQ(computeMove(gameSearchContext(), board, WHITE, {.keepHistory = true, .useBook = true},
                          4, 4, 4, &report),
              NO_MOVE);
    EXPECT_EQ(report.type, REPORT_NO_MOVE);
}

TEST_F(ComputerMoveTest, SearchesAllocateNothingAndLeaveTheBoardAlone) {
    std::mt19937 rng(3);
    for (int i = 0; i < 6; ++i) {
        const Color side = playRandomly(rng, 14 + static_cast<int>(rng() % 30));
        if (side == EMPTY) continue;
        board.generateMoves(side);
        if (board.moveListLength[board.ply] == 0) continue;
        const BoardSnapshot before = BoardSnapshot::take();
        // The snapshot is taken before counting starts and the checks run after it stops, so the
        // count covers the two search calls and nothing of the test's own.
        allocations = 0;
        counting = true;
        computeMove(gameSearchContext(), board, side, {.keepHistory = true, .useBook = false}, 8,
                    14, 16, nullptr);
        rankMoves(gameSearchContext(), board, side, 4, 10, 12);
        counting = false;
        EXPECT_EQ(allocations, 0);
        before.expectUnchanged();
    }
}

}  // namespace
