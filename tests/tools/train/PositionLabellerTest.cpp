/*
 * Checks the labels given to positions: an exact score up to a limit of empty squares and a search
 * score above it. The endgame suite is labelled twice, once with the limit above all its positions
 * and once below them, so the same boards go through both ways. Random games then supply small
 * endings, forced passes and finished boards, compared with a brute-force search or the final
 * margin. Scores are from the side to move throughout.
 */
#include "PositionLabeller.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <string>

#include "EngineSession.h"
#include "TrainTestSupport.h"
#include "engine/GamePosition.h"
#include "engine/Notation.h"

namespace {

using train::PositionLabel;
using train::PositionRecord;

constexpr int SMALL_EMPTIES = 10;  // what the brute-force check can afford
constexpr int SMALL_POSITIONS = 12;
constexpr unsigned SEED = 31;
constexpr int SEARCH_DEPTH = 4;
constexpr int SUITE_EMPTIES = 18;  // more than any of FFO 1-19
constexpr int BELOW_SUITE = 12;    // fewer than any of them
constexpr std::size_t SUITE_SIZE = 19;
constexpr int CLEAR_MARGIN = 10;     // a search at any depth finds which side is this far ahead

// A position without a label, paired with its published score for the side to move.
struct KnownPosition {
    PositionRecord record;
    int exact;
};

// The FFO endgame suite's positions 1-19 with their exact scores, from the repository's copy.
std::vector<KnownPosition> ffoPositions() {
    std::vector<KnownPosition> out;
    std::ifstream in(std::string(REVERSI_FFO_DIR) + "/fforum-1-19.obf");
    // Lines without a readable position are skipped. A file that cannot be opened gives an empty
    // list, which the check of the suite's size or of the clear positions then reports.
    for (std::string line; std::getline(in, line);) {
        std::size_t used = 0;
        const auto position = notation::readPosition(line, used);
        if (!position) continue;
        const GamePosition p = GamePosition::fromCells(position->cells.data(), position->side);
        PositionRecord r;
        r.mover = p.moverDiscs();
        r.opponent = p.opponentDiscs();
        // The score follows the first colon after the position. The conversion skips blanks, takes
        // a sign and stops at the first other character, so ": +18;" would give 18.
        out.push_back({r, std::stoi(line.substr(line.find(':', used) + 1))});
    }
    return out;
}

class PositionLabeller : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { train::startEngine(REVERSI_RESOURCES_DIR); }
};

TEST_F(PositionLabeller, SolvesTheEndgameSuiteExactly) {
    const auto suite = ffoPositions();
    ASSERT_EQ(suite.size(), SUITE_SIZE);
    const train::PositionLabeller labeller(
        {.exactEmpties = SUITE_EMPTIES, .searchDepth = SEARCH_DEPTH});
    for (const KnownPosition& k : suite) {
        const PositionRecord r = labeller.label(k.record);
        EXPECT_EQ(r.score, k.exact);
        EXPECT_EQ(r.kind, PositionLabel::exact);
        // Exact labels carry no search depth.
        EXPECT_EQ(r.depth, 0);
        EXPECT_EQ(r.mover, k.record.mover);
        EXPECT_EQ(r.opponent, k.record.opponent);
    }
}

TEST_F(PositionLabeller, SearchesAboveTheExactLimitFromTheMoversSide) {
    const train::PositionLabeller labeller(
        {.exactEmpties = BELOW_SUITE, .searchDepth = SEARCH_DEPTH});
    int clear = 0;
    for (const KnownPosition& k : ffoPositions()) {
        const PositionRecord r = labeller.label(k.record);
        EXPECT_EQ(r.kind, PositionLabel::search);
        EXPECT_EQ(r.depth, SEARCH_DEPTH);
        // A shallow search can misjudge who is ahead in a close position, so only the sign is
        // compared, and only from 10 discs up: a score of 8 is skipped, one of -12 must not come
        // out positive.
        if (std::abs(k.exact) < CLEAR_MARGIN) continue;
        EXPECT_EQ(r.score > 0, k.exact > 0) << int{r.score} << " for " << k.exact;
        ++clear;
    }
    // Keeps the test from passing because nearly all positions were skipped.
    EXPECT_GE(clear, 4);
}

// Random positions with few empties, those where the side to move must pass among them, and
// the finished games they lead to: every label exact and as the full tree gives it.
TEST_F(PositionLabeller, SmallEndgamesPassesAndFinishedGamesAsTheFullTreeScoresThem) {
    const train::PositionLabeller labeller(
        {.exactEmpties = SMALL_EMPTIES, .searchDepth = SEARCH_DEPTH});
    int passes = 0, finished = 0, checked = 0;
    std::mt19937 rng(SEED);
    // The quotas are looked at between games only, so each game is played to its end and adds a
    // finished board. Games go on until a pass has turned up as well.
    while (checked < SMALL_POSITIONS || passes == 0 || finished == 0) {
        GamePosition p = GamePosition::start();
        while (!p.isOver()) {
            // The label is asked for before the pass, while the side to move is still the one that
            // is stuck. After the pass the same board can be checked again from the other side.
            if (!p.canMove()) {
                if (p.empties() <= SMALL_EMPTIES && passes < SMALL_POSITIONS) {
                    const PositionRecord r = labeller.label(train::recordOf(p));
                    EXPECT_EQ(r.score, train_test::bruteForce(p.moverDiscs(), p.opponentDiscs()));
                    ++passes;
                }
                p.pass();
            }
            if (p.empties() <= SMALL_EMPTIES && checked < SMALL_POSITIONS) {
                const PositionRecord r = labeller.label(train::recordOf(p));
                EXPECT_EQ(r.score, train_test::bruteForce(p.moverDiscs(), p.opponentDiscs()));
                EXPECT_EQ(r.kind, PositionLabel::exact);
                ++checked;
            }
            std::vector<int> bits;
            for (std::uint64_t m = p.legalMoves(); m; m &= m - 1)
                bits.push_back(std::countr_zero(m));
            p.play(bitSquare(bits[rng() % bits.size()]));
        }
        const PositionRecord end = labeller.label(train::recordOf(p));
        const int margin = p.finalMargin(BLACK);
        // The margin is Black's, so it changes sign when White is to move: 10 for Black becomes a
        // score of -10.
        EXPECT_EQ(end.score, p.side() == BLACK ? margin : -margin);
        EXPECT_EQ(end.kind, PositionLabel::exact);
        ++finished;
    }
}

}  // namespace
