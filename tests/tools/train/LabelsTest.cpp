/*
 * Checks how a game's moves become training labels and how those survive a file. A plan lists the
 * positions of a game and where exact solving begins, the solver scores the positions from there
 * on, and the two are joined into one label per position. Scores are seen from the side to move
 * and compared with an independent brute-force search. Games that end early, games that stop
 * unfinished and a truncated file are covered too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "EngineSession.h"
#include "Labels.h"
#include "TrainTestSupport.h"

namespace {

using namespace train;
using train_test::moves;

constexpr int SMALL_SOLVE = 9;  // empties the brute-force check can afford

// The static local starts the engine on the first call only, however many tests call this.
void startTestEngine() {
    static const bool started = [] {
        startEngine(REVERSI_RESOURCES_DIR);
        return true;
    }();
    (void)started;
}

TEST(Labels, SolvedPositionsHoldTheirExactValueAndEarlierOnesTheFirstSolved) {
    startTestEngine();
    const LabelPlan plan = planLabels(moves(train_test::GAME_WITH_PASSES), SMALL_SOLVE);
    ASSERT_EQ(plan.positions.size(), 60u);
    ASSERT_GE(plan.firstSolved, 0);
    EXPECT_EQ(plan.positions[plan.firstSolved].position.empties(), SMALL_SOLVE);
    EXPECT_GT(plan.positions[plan.firstSolved - 1].position.empties(), SMALL_SOLVE);

    const std::vector<int> solved = solvePlan(plan);
    // One score for each position from the first solved one to the end; earlier positions get none
    // of their own.
    ASSERT_EQ(solved.size(), plan.positions.size() - plan.firstSolved);
    const auto labels = labelsFromPlan(plan, solved, 7, true);
    ASSERT_EQ(labels.size(), plan.positions.size());
    const GamePosition& anchor = plan.positions[plan.firstSolved].position;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const GamePosition& p = plan.positions[i].position;
        EXPECT_EQ(positionOf(labels[i]), p);
        EXPECT_EQ(labels[i].game, 7u);
        EXPECT_EQ(labels[i].validation, 1);
        if (static_cast<int>(i) >= plan.firstSolved) {
            EXPECT_EQ(labels[i].kind, LabelKind::solved);
            EXPECT_EQ(labels[i].score, train_test::bruteForce(p.moverDiscs(), p.opponentDiscs()))
                << "move " << i;
        } else {
            EXPECT_EQ(labels[i].kind, LabelKind::propagated);
            // Earlier positions inherit the anchor's value, with the sign turned when the other
            // side is to move: if the anchor is worth 6 to Black, an earlier White position gets
            // -6.
            const int v = train_test::bruteForce(anchor.moverDiscs(), anchor.opponentDiscs());
            EXPECT_EQ(labels[i].score, p.side() == anchor.side() ? v : -v) << "move " << i;
        }
    }
    // The passes at moves 54, 59 and 60: the same side moves twice there.
    EXPECT_EQ(plan.positions[53].position.side(), plan.positions[52].position.side());
}

TEST(Labels, AGameEndingBeforeTheSolvedPositionsTakesItsFinalMargin) {
    const LabelPlan plan = planLabels(moves(train_test::WIPE_OUT_GAME), SMALL_SOLVE);
    ASSERT_TRUE(plan.finishedEarly);
    // The game ends with more than 9 squares empty, so a margin of 64 is only possible when the
    // empty squares count for the winner.
    EXPECT_EQ(plan.finalMarginForBlack, 64);
    const auto labels = labelsFromPlan(plan, {}, 0, false);
    ASSERT_EQ(labels.size(), 9u);
    for (const LabelRecord& r : labels) {
        EXPECT_EQ(r.kind, LabelKind::finished);
        EXPECT_EQ(r.score, r.side == BLACK ? 64 : -64);
    }
    // A game that stops before both gives nothing.
    EXPECT_TRUE(planLabels(moves("f5f6e6f4"), SMALL_SOLVE).positions.empty());
}

TEST(Labels, LabelFilesRoundTripAndRejectDamage) {
    const LabelPlan plan = planLabels(moves(train_test::WIPE_OUT_GAME), SMALL_SOLVE);
    const auto labels = labelsFromPlan(plan, {}, 3, false);
    const std::string path =
        (std::filesystem::temp_directory_path() / "train-labels-test.bin").string();
    ASSERT_TRUE(writeLabelFile(path, labels));
    std::vector<LabelRecord> back;
    ASSERT_TRUE(readLabelFile(path, back));
    ASSERT_EQ(back.size(), labels.size());
    EXPECT_EQ(std::memcmp(back.data(), labels.data(), labels.size() * sizeof(LabelRecord)), 0);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
    // Still holds the records of the successful read; emptied so that the last check shows the
    // failed read delivered nothing.
    back.clear();
    EXPECT_FALSE(readLabelFile(path, back));
    EXPECT_TRUE(back.empty());
    std::filesystem::remove(path);
}

}  // namespace
