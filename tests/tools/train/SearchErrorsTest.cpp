/*
 * Compares a search's score and chosen move with exactly solved positions, and checks which
 * labelled positions are picked for solving. The first test feeds one SearchErrors several
 * outcomes and then reads its averages, so those checks depend on every add before them. The last
 * test builds its labels from a single literal game, so each expected board can be looked up by
 * its number of empty squares.
 */
#include "SearchErrors.h"

#include <gtest/gtest.h>

#include "SolveSelection.h"
#include "StartSymmetry.h"
#include "TrainTestSupport.h"
#include "ai/Scores.h"

namespace {

using train::SearchErrors;
using train::SearchOutcome;
using train::SolvedPosition;

constexpr double CLOSE = 1e-9;
constexpr int EMPTIES = 24;
constexpr int VALIDATION_GAMES = 3;

TEST(SearchErrors, ScoresErrorsBestMovesAndLosses) {
    std::vector<SolvedPosition> solved;
    ASSERT_EQ(train::SolvedFile::decode(train_test::HAND_SOLVED, solved), "");
    struct Case {
        int position;
        double score;
        const char* move;
        int moveExact;
        bool best;
        double error;
        int loss;
    };
    // Position 0 is worth 4 and position 1 is worth 6. Error is the distance from score to worth,
    // loss the worth minus the chosen move's value: f6 scored -1 gives |-1 - 6| = 7 and 6 - 0 = 6.
    // The last row pairs a perfect score with a bad move, losing 4 - (-10) = 14.
    const Case cases[] = {
        {0, 2.5, "c4", 4, true, 1.5, 0},
        {0, 4.0, "f5", 4, true, 0.0, 0},
        {1, -1.0, "f6", 0, false, 7.0, 6},
        {0, 4.0, "e6", -10, false, 0.0, 14},
    };
    SearchErrors errors;
    for (const Case& c : cases) {
        SearchOutcome o;
        ASSERT_EQ(errors.add(solved[c.position], c.score, train::parseSquareName(c.move), o), "");
        EXPECT_EQ(o.moveExact, c.moveExact) << c.move;
        EXPECT_EQ(o.best, c.best) << c.move;
        EXPECT_NEAR(o.error, c.error, CLOSE) << c.move;
        EXPECT_EQ(o.loss, c.loss) << c.move;
    }
    EXPECT_EQ(errors.positions(), 4);
    EXPECT_NEAR(errors.meanAbsoluteError(), 8.5 / 4, CLOSE);
    EXPECT_NEAR(errors.bestMovePercent(), 50.0, CLOSE);
    EXPECT_NEAR(errors.meanLoss(), 20.0 / 4, CLOSE);

    SearchOutcome o;
    // In position 1 f5 already holds a disc. A refused move must leave the count at 4, or it would
    // dilute the averages.
    EXPECT_EQ(errors.add(solved[1], 0, train::parseSquareName("f5"), o),
              "the search chose f5, not a legal move");
    EXPECT_EQ(errors.add(solved[1], 0, NO_MOVE, o), "the search chose --, not a legal move");
    EXPECT_EQ(errors.positions(), 4);
    // With nothing added the mean is 0, not the NaN of 0.0 / 0.
    EXPECT_EQ(SearchErrors().meanAbsoluteError(), 0.0);
}

TEST(SearchErrors, FinishedGamesScoreTheirMarginAndEstimatesTheirDiscs) {
    // Beyond GAME_OVER_SCORE, on either side of zero, the excess is the margin in discs; smaller
    // scores are divided by DISC_SCORE.
    const std::pair<int, double> cases[] = {
        {0, 0.0},
        {3 * DISC_SCORE, 3.0},
        {-DISC_SCORE / 2, -0.5},
        {GAME_OVER_SCORE + 10, 10.0},
        {-(GAME_OVER_SCORE + 4), -4.0},
        {GAME_OVER_SCORE, 0.0},
        {WIPEOUT_SCORE, 64.0},
    };
    for (const auto& [score, discs] : cases) EXPECT_EQ(SearchErrors::discs(score), discs) << score;
}

TEST(SolveSelection, PicksTheFirstValidationPositionsWithTheEmptiesOneAGame) {
    // Game 0, a training game, is game 1 turned over the diagonal, so its boards differ.
    const auto moves = train_test::moves(train_test::GAME_WITH_PASSES);
    std::vector<Square> turned;
    for (Square s : moves) turned.push_back(transformSquare(s, train::StartSymmetry::transpose));
    const auto training = train::gamePositions(turned);
    const auto game = train::gamePositions(moves);
    const auto record = [](const GamePosition& p, std::uint32_t g, bool validation) {
        return train::LabelRecord{p.discs(BLACK),
                                  p.discs(WHITE),
                                  g,
                                  static_cast<std::uint8_t>(p.side()),
                                  0,
                                  train::LabelKind::solved,
                                  static_cast<std::uint8_t>(validation)};
    };
    std::vector<train::LabelRecord> labels;
    // The training game goes in first, so a pick that ignored the validation flag would return a
    // turned board and fail the comparison below.
    for (const train::GameMove& p : training) labels.push_back(record(p.position, 0, false));
    for (std::uint32_t g = 1; g <= VALIDATION_GAMES; ++g) {
        for (const train::GameMove& p : game) labels.push_back(record(p.position, g, true));
    }
    // Game 1 again with a position whose side must pass, then every position a second time.
    const GamePosition& last = game.back().position;
    const GamePosition stuck =
        GamePosition::fromDiscs(last.discs(BLACK), last.discs(WHITE), opponent(last.side()));
    ASSERT_FALSE(stuck.canMove());
    labels.push_back(record(stuck, 1, true));
    for (const train::GameMove& p : game) labels.push_back(record(p.position, 1, true));

    struct Case {
        int empties, count;
        std::size_t picked;
    };
    // Nine are asked for but three come back, one for each validation game, although game 1 is
    // listed twice. The third row has the stuck position's empties, where the playable board must
    // be picked instead.
    const Case cases[] = {{EMPTIES, 2, 2}, {EMPTIES, 9, 3}, {stuck.empties(), 9, 3}, {0, 9, 0}};
    for (const Case& c : cases) {
        const auto picked = train::SolveSelection::pick(labels, c.empties, c.count);
        ASSERT_EQ(picked.size(), c.picked) << c.empties;
        for (const GamePosition& p : picked) {
            EXPECT_EQ(p, game[MAX_PLY - c.empties].position) << c.empties;
        }
    }
}

}  // namespace
