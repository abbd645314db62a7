// The solver's fast paths against plain ones on random positions (fixed seeds): flips, moves
// and last-square counts against loops over the eight directions, the whole solver against
// a plain alpha-beta over every square, each processor path of the small solvers against the
// portable one, and the hash words the solver moves along against the board's own.
#include "SearchFixture.h"

#include <memory>

#include "ai/LastFlips.h"
#include "ai/SearchContext.h"
#include "ai/SmallSolvers.h"
#include "engine/BitMoves.h"
#include "engine/VectorFlips.h"

namespace {

constexpr int STEPS[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
constexpr int POSITIONS = 40;
constexpr int MIN_EMPTIES = 8, MAX_EMPTIES = 16;
constexpr int LARGEST_PLAIN_SOLVE = 11;
constexpr int RANDOM_FILLS = 200;
constexpr int NO_SCORE = -100;  // below every margin
constexpr int FULL = 64;        // the widest window is -FULL..FULL
constexpr int TABLE_POSITIONS = 10;
constexpr int TABLE_EMPTIES = 10, TABLE_EMPTIES_SPREAD = 3;  // children solved with the table

std::uint64_t bitAt(int x, int y) {
    return std::uint64_t{1} << (8 * y + x);
}

std::uint64_t plainFlips(int i, std::uint64_t own, std::uint64_t opp) {
    std::uint64_t flips = 0;
    for (const auto& d : STEPS) {
        std::uint64_t run = 0;
        int x = i % 8 + d[0], y = i / 8 + d[1];
        for (; x >= 0 && x < 8 && y >= 0 && y < 8 && (opp & bitAt(x, y)); x += d[0], y += d[1]) {
            run |= bitAt(x, y);
        }
        if (x >= 0 && x < 8 && y >= 0 && y < 8 && (own & bitAt(x, y))) flips |= run;
    }
    return flips;
}

// The vector flip routines, each tried where this processor runs it.
struct VectorFlipRoutine {
    const char* name;
    bool (*available)();
    std::uint64_t (*flipSet)(int i, std::uint64_t own, std::uint64_t opp);
};
const VectorFlipRoutine VECTOR_FLIP_ROUTINES[] = {
    {"avx512", vectorflips::available, vectorflips::flipSet},
    {"avx2", vectorflips::avx2Available, vectorflips::flipSetAvx2},
};

std::uint64_t plainMoves(std::uint64_t own, std::uint64_t opp) {
    std::uint64_t moves = 0;
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const std::uint64_t b = std::uint64_t{1} << i;
        if (!((own | opp) & b) && plainFlips(i, own, opp)) moves |= b;
    }
    return moves;
}

// Exact final margin by alpha-beta over the squares in bit order, nothing else.
int plainSolve(std::uint64_t own, std::uint64_t opp, int alpha, int beta, bool passed = false) {
    int best = NO_SCORE;
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const std::uint64_t b = std::uint64_t{1} << i;
        if ((own | opp) & b) continue;
        const std::uint64_t f = plainFlips(i, own, opp);
        if (!f) continue;
        best = std::max(best, -plainSolve(opp & ~f, own | f | b, -beta, -std::max(alpha, best)));
        if (best >= beta) return best;
    }
    if (best != NO_SCORE) return best;
    if (!passed) return -plainSolve(opp, own, -beta, -alpha, true);
    const int margin = std::popcount(own) - std::popcount(opp);
    const int empties = BOARD_SQUARES - std::popcount(own | opp);
    return margin > 0 ? margin + empties : margin < 0 ? margin - empties : 0;
}

class SolverDifferentialTest : public ::testing::Test {
  protected:
    void SetUp() override { initSearchEngine(); }
};

TEST_F(SolverDifferentialTest, FlipsAndMovesEqualPlainLoops) {
    std::mt19937 rng(20);
    for (int n = 0; n < POSITIONS; ++n) {
        const Color side = playRandomly(rng, MIN_EMPTIES + rng() % (MAX_EMPTIES - MIN_EMPTIES + 1));
        if (side == EMPTY) continue;
        const BitboardPair sets = toBitboards(board, side);
        for (const auto& [own, opp] : {std::pair{sets.own.bits(), sets.opponent.bits()},
                                       std::pair{sets.opponent.bits(), sets.own.bits()}}) {
            EXPECT_EQ(bitmoves::moveSet(own, opp), plainMoves(own, opp));
            EXPECT_EQ(mobilityBits(own, opp), plainMoves(own, opp));
            for (int i = 0; i < BOARD_SQUARES; ++i) {
                if ((own | opp) & (std::uint64_t{1} << i)) continue;
                EXPECT_EQ(bitmoves::flipSet(i, own, opp), plainFlips(i, own, opp)) << i;
                for (const VectorFlipRoutine& routine : VECTOR_FLIP_ROUTINES) {
                    if (!routine.available()) continue;
                    EXPECT_EQ(routine.flipSet(i, own, opp), plainFlips(i, own, opp))
                        << routine.name << " " << i;
                }
            }
        }
    }
}

// Every pair of disjoint sets the bits can hold, edges and wrap-arounds included.
TEST_F(SolverDifferentialTest, MoveSetsOfRandomDisjointSetsEqualPlainLoops) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t filled = (rng() & rng()) | (i % 3 == 0 ? rng() : 0);
        const std::uint64_t own = filled & rng();
        const std::uint64_t opp = filled & ~own;
        ASSERT_EQ(bitmoves::moveSet(own, opp), plainMoves(own, opp)) << own << " " << opp;
    }
}

// Random fills reach runs and edges that played games seldom do (full rays, lone discs).
TEST_F(SolverDifferentialTest, VectorFlipsEqualPlainLoopsOnRandomFills) {
    if (!vectorflips::avx2Available()) GTEST_SKIP() << "no vector path on this processor";
    for (const VectorFlipRoutine& routine : VECTOR_FLIP_ROUTINES) {
        if (!routine.available()) continue;
        std::mt19937_64 rng(22);
        for (int n = 0; n < RANDOM_FILLS; ++n) {
            const std::uint64_t filled = rng() | rng();  // three quarters full on average
            const std::uint64_t own = filled & rng(), opp = filled & ~own;
            for (int i = 0; i < BOARD_SQUARES; ++i) {
                const std::uint64_t b = std::uint64_t{1} << i;
                if (filled & b) continue;
                EXPECT_EQ(routine.flipSet(i, own, opp), plainFlips(i, own, opp))
                    << routine.name << " " << i;
                EXPECT_EQ(routine.flipSet(i, opp, own), plainFlips(i, opp, own))
                    << routine.name << " " << i;
            }
        }
    }
}

TEST_F(SolverDifferentialTest, LastSquareCountsEqualPlainLoops) {
    std::mt19937_64 rng(21);
    for (int n = 0; n < RANDOM_FILLS; ++n) {
        const std::uint64_t filled = rng();
        for (int i = 0; i < BOARD_SQUARES; ++i) {
            const std::uint64_t b = std::uint64_t{1} << i;
            const std::uint64_t own = filled & ~b, opp = ~filled & ~b;
            const int plain = std::popcount(plainFlips(i, own, opp));
            EXPECT_EQ(lastflips::countAt(i, own), plain) << i;
            EXPECT_EQ(countLastFlips(bitSquare(i), own), plain) << i;
        }
    }
}

// From each random position the game goes on at random down to the sizes the solver's layers
// take (parity, fixed order, last square); every window gives a bound on the plain result.
TEST_F(SolverDifferentialTest, SolverEqualsPlainAlphaBeta) {
    std::mt19937 rng(22);
    SearchContext context;
    int solved = 0;
    while (solved < POSITIONS) {
        const int empties = 1 + static_cast<int>(rng() % LARGEST_PLAIN_SOLVE);
        const Color side = playRandomly(rng, empties);
        if (side == EMPTY) continue;
        ++solved;
        const BitboardPair sets = toBitboards(board, side);
        const int expected = plainSolve(sets.own.bits(), sets.opponent.bits(), -FULL, FULL);
        sharedTable().clear();
        context.board.copyPosition(board);
        EXPECT_EQ(solveFromPosition(context, side, -FULL, FULL, 0), expected) << empties;
        for (int a = expected - 3; a <= expected + 2; ++a) {
            context.board.copyPosition(board);
            const int v = solveFromPosition(context, side, a, a + 1, 0);
            EXPECT_EQ(v > a, expected > a) << empties << " window " << a;
        }
    }
}

// Random positions by empties, reached by random play from a seed: every layer of the small
// solvers (last square, fixed order, parity, ordered with the table) and the general solver
// above them.
struct PathCase {
    unsigned seed;
    int empties;
};
constexpr PathCase PATH_CASES[] = {{31, 2},  {32, 3},  {33, 4},  {34, 5},  {35, 6},
                                   {36, 7},  {37, 8},  {38, 8},  {39, 9},  {40, 10},
                                   {41, 11}, {42, 12}, {43, 13}, {44, 14}, {45, 16}};
constexpr int PATH_WINDOW_SPREAD = 2;  // null windows this far either side of the score

// Every processor path this machine runs scores as the portable one, with full and null
// windows (the table cleared before each solve, so that no path reads another's results),
// and searches the same tree: a path whose ordering or cuts drift visits other nodes.
TEST_F(SolverDifferentialTest, EveryProcessorPathScoresAsThePortableOne) {
    const auto paths = smallsolvers::supportedPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_STREQ(paths.front()->name, "portable");
    EXPECT_EQ(&smallsolvers::chosenPath(), paths.back());
    const auto context = std::make_unique<SearchContext>();
    auto solve = [&](const SmallSolverPath* path, Color side, int alpha, int beta) {
        sharedTable().clear();
        context->solver.options.smallSolvers = path;
        context->board.copyPosition(board);
        return solveFromPosition(*context, side, alpha, beta, 0);
    };
    // The nodes of a full-window solve in a context of its own: a used one keeps ordering
    // state that shapes the next tree.
    auto freshSolveNodes = [&](const SmallSolverPath* path, Color side) {
        sharedTable().clear();
        const auto fresh = std::make_unique<SearchContext>();
        fresh->solver.options.smallSolvers = path;
        fresh->board.copyPosition(board);
        solveFromPosition(*fresh, side, -FULL, FULL, 0);
        return fresh->state.nodes;
    };
    for (const PathCase& c : PATH_CASES) {
        std::mt19937 rng(c.seed);
        Color side = EMPTY;
        while (side == EMPTY) side = playRandomly(rng, c.empties);
        const int expected = solve(paths.front(), side, -FULL, FULL);
        const std::uint64_t portableNodes = freshSolveNodes(paths.front(), side);
        for (const SmallSolverPath* path : paths) {
            EXPECT_EQ(solve(path, side, -FULL, FULL), expected) << path->name << " " << c.empties;
            EXPECT_EQ(freshSolveNodes(path, side), portableNodes) << path->name << " " << c.empties;
            for (int a = expected - PATH_WINDOW_SPREAD; a <= expected + PATH_WINDOW_SPREAD; ++a) {
                EXPECT_EQ(solve(path, side, a, a + 1) > a, expected > a)
                    << path->name << " " << c.empties << " window " << a;
            }
        }
    }
}

// The solver moves the hash words from each move's flipped set instead of playing it on the
// board, on each processor path in its own way; a child it stored must be found under the keys
// the board's own make gives it.
TEST_F(SolverDifferentialTest, ChildrenStoredUnderTheBoardsKeys) {
    for (const SmallSolverPath* path : smallsolvers::supportedPaths()) {
        std::mt19937 rng(23);
        SearchContext context;
        context.solver.options.smallSolvers = path;
        int checked = 0;
        while (checked < TABLE_POSITIONS) {
            const int empties = TABLE_EMPTIES + static_cast<int>(rng() % TABLE_EMPTIES_SPREAD);
            const Color side = playRandomly(rng, empties);
            if (side == EMPTY || !board.nextLegalMove(side)) continue;
            ++checked;
            sharedTable().clear();
            context.board.copyPosition(board);
            solveFromPosition(context, side, -FULL, FULL, 0);
            board.generateMoves(side);
            const int count = board.moveListLength[board.ply];
            std::vector<Square> moves(board.moveList[board.ply], board.moveList[board.ply] + count);
            int found = 0;
            for (Square s : moves) {
                board.makeMove(side, s, true);
                const ProbeResult child = sharedTable().probe(board, ENDGAME_SEARCH);
                board.unmakeMove(side, s);
                if (!child.found) continue;
                ++found;
                EXPECT_TRUE(child.flags & ENDGAME_ENTRY) << path->name;
                EXPECT_EQ(child.depth, empties - 1) << path->name;
            }
            EXPECT_GT(found, 0) << path->name << " " << empties;
        }
    }
}

}  // namespace
