#include "SearchFixture.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/RootSearch.h"
#include "ai/Scores.h"

namespace {

class RootSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        initSearchEngine();
        clearEndgameFlags(gameSearchContext());
    }
    void TearDown() override {
        setNoiseAmplitude(gameSearchContext(), DEFAULT_NOISE_AMPLITUDE);
        setNoise(gameSearchContext(), true);
        for (int& n : gameSearchContext().state.rootNoise) n = 0;
    }
};

Color sideOf(char c) {
    return *notation::parseCellMark(c);
}

// A fresh engine state for each of several searches of one position, so that they can be
// compared node for node.
void freshPosition(const char* cells, Color side) {
    initSearchEngine();
    clearEndgameFlags(gameSearchContext());
    setPosition(cells, side);
}

std::vector<Candidate> candidates() {
    std::vector<Candidate> list;
    for (int i = 0; i < candidateCount(gameSearchContext()); ++i)
        list.push_back(getCandidate(gameSearchContext(), i));
    return list;
}

bool sameRanking(const std::vector<Candidate>& a, const std::vector<Candidate>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const SearchReport &x = a[i].report, &y = b[i].report;
        if (a[i].move != b[i].move || x.type != y.type || x.score != y.score ||
            x.depth != y.depth) {
            return false;
        }
    }
    return true;
}

bool proven(const SearchReport& r) {
    return r.type == REPORT_EXACT || r.type == REPORT_WLD;
}

// One random game at 17, 16 and 14 empties.
constexpr const char* E17 = "---XXXXXX---XOOX-XXXXXOXOOOOOOXXX-OOOOXX-O-OXXXXO-XXXX-O--XX-O--";
constexpr const char* E16 = "---XXXXXX---XOOXOOOOOOOXOOOOOOXXX-OOOOXX-O-OXXXXO-XXXX-O--XX-O--";
constexpr const char* E14 = "---XXXXXX-X-XOOXOOOXOOOXOOOOXOXXX-OOOXXX-O-OXXXXO-OXXX-O-OXX-O--";

// What every candidate's sub-search must end as, given the limits: solved exactly or
// win/draw/loss at the position after the move (E - 1 empties), else a mid-game search of
// depth M' - 1, where M' is raised to E - 12 when E > 16 and the limits reach a solve.
// Depth 1 is the static evaluation, which no solve limit changes.
struct TargetCase {
    const char* cells;
    char side;
    int m, x, w;
    int type, depth;
} const TARGET_CASES[] = {
    {E17, 'O', 4, 10, 12, REPORT_MIDGAME, 3},
    {E17, 'O', 1, 16, 16, REPORT_MIDGAME, 1},  // no solve reached: M stays 1
    {E17, 'O', 1, 16, 17, REPORT_WLD, 16},     // M raised to 5 by the reached solve
    {E17, 'O', 1, 17, 17, REPORT_EXACT, 16},
    {E16, 'X', 1, 16, 16, REPORT_MIDGAME, 1},  // 16 empties are not above 16: no raise
    {E16, 'X', 2, 15, 16, REPORT_WLD, 15},
    {E14, 'X', 2, 14, 14, REPORT_EXACT, 13},  // the exact limit starts at 6, ends at 14
};

TEST_F(RootSearchTest, CandidatesEndAtTheTargetsOfTheLimits) {
    for (const TargetCase& t : TARGET_CASES) {
        const int empties = static_cast<int>(std::count(t.cells, t.cells + 64, '-'));
        SCOPED_TRACE(std::to_string(empties) + " empties, M " + std::to_string(t.m) + " X " +
                     std::to_string(t.x) + " W " + std::to_string(t.w));
        freshPosition(t.cells, sideOf(t.side));
        board.generateMoves(sideOf(t.side));
        const int legal = board.moveListLength[board.ply];
        rankMoves(gameSearchContext(), board, sideOf(t.side), t.m, t.x, t.w);
        ASSERT_EQ(candidateCount(gameSearchContext()), legal);
        for (const Candidate& c : candidates()) {
            EXPECT_EQ(c.report.type, t.type) << squareName(c.move);
            EXPECT_EQ(c.report.depth, t.depth) << squareName(c.move);
        }
    }
}

// Limits that the rules map to the same targets must give the very same search, node for
// node. At 17 empties a solve's mid-game pre-search is capped at E - 13 plies, which the raise
// of M to E - 12 reaches; below it a search without the raise would be shallower.
TEST_F(RootSearchTest, LimitsWithTheSameTargetsSearchAlike) {
    struct Limits {
        int m, x, w;
    };
    const std::pair<Limits, Limits> pairs[] = {
        {{5, 17, 17}, {1, 17, 17}},  // M raised to E - 12
        {{5, 17, 17}, {2, 17, 17}},
        // A solve limit beyond the empties counts as the empties, also for the raise.
        {{5, 17, 16}, {2, 23, 16}},
        {{5, 16, 17}, {2, 16, 25}},
    };
    const Color side = sideOf('O');
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE("M " + std::to_string(b.m) + " X " + std::to_string(b.x) + " W " +
                     std::to_string(b.w));
        freshPosition(E17, side);
        rankMoves(gameSearchContext(), board, side, a.m, a.x, a.w);
        const std::uint64_t nodes = gameSearchContext().state.nodes;
        const std::vector<Candidate> ranking = candidates();
        ASSERT_GT(nodes, 0u);
        freshPosition(E17, side);
        rankMoves(gameSearchContext(), board, side, b.m, b.x, b.w);
        EXPECT_EQ(gameSearchContext().state.nodes, nodes);
        EXPECT_TRUE(sameRanking(candidates(), ranking));
    }
}

TEST_F(RootSearchTest, ProvenWinsSortBeforeLargerEstimates) {
    // e6 ends the game won by 8; f6 goes on with an estimate of more than that.
    setPosition("OOOOOOOOOOOOOOXXOOOOOOXXOOOO--XXOOOO--XXXXXO--XXXXXOOOXXXXXXXXXX", BLACK);
    rankMoves(gameSearchContext(), board, BLACK, 2, 0, 0);
    const std::vector<Candidate> list = candidates();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(squareName(list[0].move), "e6");
    EXPECT_TRUE(proven(list[0].report));
    EXPECT_EQ(list[0].report.score, 8 * DISC_SCORE);
    int largestEstimate = -SCORE_INFINITE;
    bool onlyWinsBefore = true;
    for (const Candidate& c : list) {
        const bool win = proven(c.report) && c.report.score > 0;
        EXPECT_TRUE(!win || onlyWinsBefore) << squareName(c.move) << " is a proven win sorted late";
        onlyWinsBefore = onlyWinsBefore && win;
        if (c.report.type == REPORT_MIDGAME) {
            largestEstimate = std::max(largestEstimate, c.report.score);
        }
    }
    EXPECT_GT(largestEstimate, list[0].report.score);  // or the order would prove nothing
}

TEST_F(RootSearchTest, TheBestMoveIsTheFirstCandidateOfTheLastRanking) {
    // Here an early, shallow iteration scored d8 above what the final ranking gives f7.
    const char* cells = "X-O--XXXOOOOX-XX-OOXXXOO-OOXXO-OOXOXXXOXOOXXXO--OOOXO---XXX-----";
    setPosition(cells, WHITE);
    const Square best = rankMoves(gameSearchContext(), board, WHITE, 1, 17, 17);
    ASSERT_GT(candidateCount(gameSearchContext()), 1);
    const Candidate first = getCandidate(gameSearchContext(), 0);
    EXPECT_EQ(squareName(best), squareName(first.move));
    EXPECT_EQ(gameSearchContext().state.variation[0][0], first.move);
    EXPECT_EQ(gameSearchContext().state.variationLength[0], first.variationLength);
}

TEST_F(RootSearchTest, RankingIgnoresTheNoise) {
    for (const unsigned game : {13u, 14u, 15u}) {
        SCOPED_TRACE("game " + std::to_string(game));
        std::vector<Candidate> ranking[2];
        Square best[2];
        for (int k = 0; k < 2; ++k) {
            initSearchEngine();
            clearEndgameFlags(gameSearchContext());
            std::mt19937 rng(game);
            const Color side = playRandomly(rng, 30);
            ASSERT_NE(side, EMPTY);
            setNoiseAmplitude(gameSearchContext(), k == 0 ? 0 : DEFAULT_NOISE_AMPLITUDE);
            setNoise(gameSearchContext(), true);
            best[k] = rankMoves(gameSearchContext(), board, side, 4, 0, 0);
            ranking[k] = candidates();
        }
        ASSERT_GT(ranking[0].size(), 1u);
        EXPECT_TRUE(sameRanking(ranking[0], ranking[1]));
        EXPECT_EQ(best[0], best[1]);
    }
}

// Finished-game scores take no noise: with every line finished within the horizon the
// search reports the exact margin, whatever the noise.
struct FinishedCase {
    const char* cells;
    char side;
    int margin;
} const FINISHED_CASES[] = {
    {"OOXXOO-XOOXXOOXXXXOXXXXX-XOOXXO-XXXXOOOO-OXOOXOXXXOXXOOXXOO-OOOX", 'O', 2},
    {"O-OOOXX-OOXXXXXOOXOXOXXOOXOXOXXOOXOXOXX-OXOOOXXOOOXXOXXOO-XXOO-O", 'O', 30},
    {"--XXXXXX--XXXXXXO-XXXXXXOOOXXXXXOOXXXXOXOXOOOOOXOXXOOOXXOXXXOX--", 'O', -16},
};

TEST_F(RootSearchTest, NoiseLeavesFinishedGameScoresAlone) {
    constexpr int DEPTH = 8;  // beyond every case's empties, below the selective depths
    for (const FinishedCase& f : FINISHED_CASES) {
        SCOPED_TRACE(f.cells);
        const Color side = sideOf(f.side);
        freshPosition(f.cells, side);
        ASSERT_EQ(minimax(side), f.margin);
        for (unsigned seed = 0; seed <= 8; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            freshPosition(f.cells, side);
            setNoiseAmplitude(gameSearchContext(), seed == 0 ? 0 : DEFAULT_NOISE_AMPLITUDE);
            setNoise(gameSearchContext(), true);
            gameSearchContext().random.seed(seed);
            SearchReport report{};
            const Square move =
                computeMove(gameSearchContext(), board, side,
                            {.keepHistory = true, .useBook = false}, DEPTH, 0, 0, &report);
            EXPECT_EQ(report.type, REPORT_EXACT);
            EXPECT_EQ(report.result, f.margin > 0 ? RESULT_WIN : RESULT_LOSS);
            EXPECT_EQ(report.score, f.margin * DISC_SCORE);
            board.makeMoveNoHash(side, move);
            EXPECT_EQ(-minimax(opponent(side)), f.margin) << squareName(move);
            board.unmakeMoveNoHash(side, move);
        }
    }
}

}  // namespace

namespace {

// A search works on its context's own board: the position asked about is only read, and two
// contexts searching the same position from the same start agree node for node.
TEST_F(RootSearchTest, SearchesPlayOnTheirContextsOwnBoard) {
    const char* cells = "--XXXX----XXXO--OOXXXOXX-OOOXXXXOOOOXOXXO-OXOOXX--OOOXX---O-OOO-";
    freshPosition(cells, BLACK);
    setNoise(gameSearchContext(), false);
    const BoardState before = board;
    auto other = std::make_unique<SearchContext>();
    struct Result {
        Square move;
        int score;
        std::uint64_t nodes;
    };
    auto search = [](SearchContext& context) {
        sharedTable().clear();
        const Square move =
            computeMove(context, board, BLACK, {.keepHistory = true}, 8, 0, 0, nullptr);
        return Result{move, context.state.report.score, context.state.nodes};
    };
    const Result first = search(gameSearchContext());
    EXPECT_TRUE(std::equal(before.cells, before.cells + CELL_BLOCK_SIZE, board.cells));
    EXPECT_EQ(board.ply, before.ply);
    EXPECT_EQ(board.hashA, before.hashA);
    setNoise(*other, false);
    const Result second = search(*other);
    EXPECT_EQ(second.move, first.move);
    EXPECT_EQ(second.score, first.score);
    EXPECT_EQ(second.nodes, first.nodes);
    EXPECT_TRUE(board.isLegalMove(first.move, BLACK));
}

TEST_F(RootSearchTest, ANewGameStartsTheSearchMoveOrdersAfresh) {
    SearchContext& context = gameSearchContext();
    context.board.moveOrder[7][0] = context.board.moveOrder[7][1];  // a search's leftovers
    resetSearchState(context);
    EXPECT_EQ(context.board.moveOrder[7][0], defaultMoveOrder[0]);
}

}  // namespace
