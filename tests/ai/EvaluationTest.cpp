/*
 * Compares evaluatePosition, evaluateLeaf and finalScore with sums worked out another way, with
 * turned and colour-swapped boards, and with scores set by hand. loadData fills the shared
 * evaluation data from one of three sources; a position is then put into the global board, by
 * random play or by writing its cells, and scored from both sides. Where a test writes cells in a
 * way that changes the number of discs, it also updates the counts and the ply, because scoring
 * reads them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "AiTestSupport.h"
#include "ai/ComputerPlayer.h"
#include "ai/EvalStages.h"
#include "ai/Evaluation.h"
#include "EvalModel.h"
#include "SquareWeights.h"
#include "StreamEncoder.h"
#include "ai/PackedData.h"
#include "ai/Scores.h"

namespace {

using ai_test::applySymmetry;
using ai_test::playRandomGame;
using ai_test::syncCounts;

enum class Data { RANDOM_STREAM, SHIPPED_FILE, FIRST_EVALUATION };

// Returns void because the ASSERT macros need it. On failure they leave this function, not its
// caller.
void loadData(Data data) {
    ai_test::startBoard();
    if (data == Data::RANDOM_STREAM) {
        ASSERT_EQ(loadCoefficients(ai_test::randomStream({13, 24, 41}, 3).bytes), DataStatus::READY);
    } else if (data == Data::FIRST_EVALUATION) {
        // The square-weight evaluation the game first shipped, remade from its weights.
        const auto text = ai_test::readBytes(FIRST_EVALUATION_WEIGHTS);
        std::vector<SquareWeightStage> stages;
        std::string error;
        ASSERT_TRUE(parseSquareWeights(std::string(text.begin(), text.end()), stages, error)) << error;
        const EvalModel model = squareWeightModel(stages, "first evaluation");
        ASSERT_EQ(loadCoefficients(encodeStream(model)), DataStatus::READY);
    } else {
        std::vector<std::uint8_t> stream;
        ASSERT_EQ(unpackDataFile(ai_test::readBytes(ai_test::shippedDataPath()), stream), DataStatus::READY);
        ASSERT_EQ(loadCoefficients(stream), DataStatus::READY);
    }
}

// The sum written the plain way: a loop per use, digits by powers of three; white's digits
// exchanged instead of reading the swapped view.
int referenceEvaluation(Color c) {
    // Reads the record as it stands, so evaluatePosition has to run first at this ply and prepare
    // it.
    const EvalStage& r = evaluationData().stages[evaluationData().plyRecord[board.ply]];
    // The constant follows the board's ply, not the record's: an odd ply that shares the record
    // above it still adds the odd constant.
    int sum = board.ply % 2 == 0 ? r.evenConstant : r.oddConstant;
    for (const PatternUse& use : PATTERN_USES) {
        int index = 0;
        for (int k = 0; k < use.length; ++k) {
            int digit = board.cells[use.squares[k]];
            // Swaps the colours and leaves empty squares alone: 0 becomes 2, 2 becomes 0 and 1
            // stays 1.
            if (c == WHITE) digit = 2 - digit;
            // The first square is the lowest digit: digits 2, 1, 0 give 2 + 3 + 0 = 5.
            index += digit * power3(k);
        }
        sum += r.tables[use.table][index];
    }
    return sum;
}

int bounded(int score) {
    return std::clamp(score, -MAX_STATIC_SCORE, MAX_STATIC_SCORE);
}

class EvaluationOf : public ::testing::TestWithParam<Data> {
protected:
    void SetUp() override { loadData(GetParam()); }
    // Each test gets a new fixture, so each starts from the same seed and its games can be
    // repeated.
    std::mt19937 rng{2024};
};

TEST_P(EvaluationOf, EqualsThePlainSumOfTheTables) {
    for (int game = 0; game < 120; ++game) {
        playRandomGame(rng, game % 60);
        if (board.countDiscs(BLACK) == 0 || board.countDiscs(WHITE) == 0) continue;  // scored as a wipe-out
        for (Color c : {BLACK, WHITE}) {
            const int fast = evaluatePosition(board, c);  // prepares the record the reference reads
            ASSERT_EQ(fast, bounded(referenceEvaluation(c))) << "ply " << board.ply;
        }
    }
}

TEST(Evaluation, SaturatesBelowTheScoresOfAFinishedGame) {
    // Random tables sum far beyond any trained ones, past the 16-bit range too: a large sum
    // keeps its sign and stops at the largest static score, never read as a finished game's.
    loadData(Data::RANDOM_STREAM);
    std::mt19937 rng(8);
    int beyond = 0, beyond16 = 0;
    for (int game = 0; game < 200; ++game) {
        playRandomGame(rng, 1 + game % 59);
        if (board.countDiscs(BLACK) == 0 || board.countDiscs(WHITE) == 0) continue;
        for (Color c : {BLACK, WHITE}) {
            const int score = evaluatePosition(board, c);  // prepares the record the reference reads
            const int plain = referenceEvaluation(c);
            ASSERT_EQ(score, bounded(plain)) << "ply " << board.ply << " sum " << plain;
            beyond += std::abs(plain) > MAX_STATIC_SCORE;
            beyond16 += std::abs(plain) > 32767;
        }
    }
    // These two guard the test itself: some sums must pass the 16-bit range and some must land
    // between the static limit and 32767, or the clamp was not tried in both.
    EXPECT_GT(beyond16, 0);
    EXPECT_GT(beyond, beyond16);
    static_assert(MAX_STATIC_SCORE < FINISHED_SCORE_THRESHOLD);
}

TEST_P(EvaluationOf, IsTheSameUnderTheEightSymmetriesOfTheBoard) {
    for (int game = 0; game < 120; ++game) {
        playRandomGame(rng, 4 + game % 56);
        const int black = evaluatePosition(board, BLACK), white = evaluatePosition(board, WHITE);
        Color original[CELL_BLOCK_SIZE];
        // Keeps the whole cell block so that each symmetry starts from the position played, not
        // from the previous result. The disc counts stay valid, since a symmetry moves discs
        // without adding or removing them.
        std::copy(std::begin(board.cells), std::end(board.cells), original);
        for (int k = 1; k < 8; ++k) {
            std::copy(std::begin(original), std::end(original), board.cells);
            applySymmetry(k);
            ASSERT_EQ(evaluatePosition(board, BLACK), black) << "symmetry " << k << " at ply " << board.ply;
            ASSERT_EQ(evaluatePosition(board, WHITE), white) << "symmetry " << k << " at ply " << board.ply;
        }
    }
}

TEST_P(EvaluationOf, BlacksViewIsWhitesViewOfTheColourSwappedBoard) {
    for (int game = 0; game < 120; ++game) {
        playRandomGame(rng, 1 + game % 59);
        const int black = evaluatePosition(board, BLACK), white = evaluatePosition(board, WHITE);
        ai_test::swapColours();
        ASSERT_EQ(evaluatePosition(board, WHITE), black) << "ply " << board.ply;
        ASSERT_EQ(evaluatePosition(board, BLACK), white) << "ply " << board.ply;
    }
}

// FIRST_EVALUATION is left out and has tests of its own below. The lambda tells just two sources
// apart; a third would need its own name, because test names in a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Data, EvaluationOf, ::testing::Values(Data::RANDOM_STREAM, Data::SHIPPED_FILE),
                         [](const auto& info) { return info.param == Data::RANDOM_STREAM ? "RandomStream" : "ShippedFile"; });

struct FinishCase {
    const char* name;
    int black, white;  // discs; the rest of the 64 squares are empty
    int blackScore, whiteScore;
};

// A win is 29000 plus the margin after the winner receives the empty squares: 40-20 leaves four,
// so 20 + 4 = 24 gives 29024, and the loser gets the negative. A draw is 0.
TEST(FinalScore, GivesTheEmptySquaresToTheWinner) {
    const FinishCase cases[] = {
        {"33-31", 33, 31, 29002, -29002},
        {"32-32", 32, 32, 0, 0},
        {"40-20 with four empty squares", 40, 20, 29024, -29024},
        {"20-40 with four empty squares", 20, 40, -29024, 29024},
        {"64-0", 64, 0, 29064, -29064},
    };
    ai_test::startBoard();
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < BOARD_SQUARES; ++i) {
            board.cells[toSquare(i % 8, i / 8)] = i < c.black ? BLACK : i < c.black + c.white ? WHITE : EMPTY;
        }
        // The cells were written directly, so the counts and the ply are stale until this call.
        syncCounts();
        EXPECT_EQ(finalScore(board, BLACK), c.blackScore);
        EXPECT_EQ(finalScore(board, WHITE), c.whiteScore);
        // True for the full boards, not for 40-20 and 20-40. At the last ply evaluateLeaf must
        // return the exact final score.
        if (board.ply == MAX_PLY) {
            EXPECT_EQ(evaluateLeaf(board, BLACK), c.blackScore);
            EXPECT_EQ(evaluateLeaf(board, WHITE), c.whiteScore);
        }
    }
}

// With twelve black discs and no white one, the wipe-out score replaces the table sum although the
// board is far from full. After the swap the sign follows the surviving colour.
TEST(Evaluation, AWipedOutSideScoresTheWipeOutBeforePly60) {
    loadData(Data::RANDOM_STREAM);
    ai_test::setPosition(
        "XXXXXXX-"
        "XXXXX---"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------"
        "--------",
        BLACK);
    ASSERT_LT(board.ply, MAX_PLY);
    EXPECT_EQ(evaluatePosition(board, BLACK), WIPEOUT_SCORE);
    EXPECT_EQ(evaluatePosition(board, WHITE), -WIPEOUT_SCORE);
    EXPECT_EQ(evaluateLeaf(board, WHITE), -WIPEOUT_SCORE);
    ai_test::swapColours();
    EXPECT_EQ(evaluatePosition(board, BLACK), -WIPEOUT_SCORE);
    EXPECT_EQ(evaluatePosition(board, WHITE), WIPEOUT_SCORE);
}

TEST(Evaluation, AFullBoardAtPly60CountsDiscs) {
    loadData(Data::RANDOM_STREAM);
    std::mt19937 rng(9);
    // With 46 uses this is 23. The entries at ply 60 are rounded one by one, so their errors can
    // add up.
    constexpr int MAX_ROUNDING = PATTERN_USE_COUNT / 2;  // half a unit per looked-up entry
    for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < BOARD_SQUARES; ++i) board.cells[toSquare(i % 8, i / 8)] = rng() % 2 ? BLACK : WHITE;
        syncCounts();
        ASSERT_EQ(board.ply, MAX_PLY);
        const int margin = board.countDiscs(BLACK) - board.countDiscs(WHITE);
        EXPECT_LE(std::abs(evaluatePosition(board, BLACK) - DISC_SCORE * margin), MAX_ROUNDING);
        EXPECT_LE(std::abs(evaluatePosition(board, WHITE) + DISC_SCORE * margin), MAX_ROUNDING);
        // The leaf score carries no rounding error: at the last ply it agrees exactly with
        // finalScore.
        EXPECT_EQ(evaluateLeaf(board, BLACK), finalScore(board, BLACK));
    }
}

// The value of one more black disc on a square of the start position, at a given ply.
int extraDiscValue(Square s, int ply) {
    // The reset removes the disc of an earlier call. The ply is set freely, to value the same five
    // discs with different stages, and the counts go in at that ply. s must be empty in the start
    // position, or 3 and 2 would be wrong.
    board.resetBoard();
    board.cells[s] = BLACK;
    board.ply = ply;
    board.discCount[BLACK][ply] = 3;
    board.discCount[WHITE][ply] = 2;
    return evaluatePosition(board, BLACK);
}

// The trained evaluation has never seen such boards; the square weights speak to them.
TEST(FirstEvaluation, ValuesCornersMostAndTheSquaresNextToThemLeast) {
    loadData(Data::FIRST_EVALUATION);
    const Square a1 = toSquare(0, 0), b1 = toSquare(1, 0), b2 = toSquare(1, 1), c1 = toSquare(2, 0);
    for (int ply : {4, 10, 17, 20, 30, 40}) {
        SCOPED_TRACE(ply);
        EXPECT_GT(extraDiscValue(a1, ply), extraDiscValue(c1, ply));
        EXPECT_GT(extraDiscValue(c1, ply), extraDiscValue(b1, ply));
        EXPECT_GT(extraDiscValue(b1, ply), extraDiscValue(b2, ply));
        EXPECT_LT(extraDiscValue(b2, ply), 0);
    }
    for (int ply : {51, 55, 58}) {
        for (int i = 0; i < BOARD_SQUARES; ++i) {
            const Square s = toSquare(i % 8, i / 8);
            // These four hold discs from the start, so a black one put there would replace a disc
            // instead of adding one.
            if (s == D4 || s == E4 || s == D5 || s == E5) continue;
            EXPECT_GT(extraDiscValue(s, ply), 0) << "late in the game every disc counts, ply " << ply;
        }
    }
}

TEST(FirstEvaluation, TheStartPositionIsEven) {
    loadData(Data::FIRST_EVALUATION);
    board.resetBoard();
    EXPECT_EQ(evaluatePosition(board, BLACK), 0);
    EXPECT_EQ(evaluatePosition(board, WHITE), 0);
}

// Trained from the side to move, the shipped evaluation may give the start position a small
// constant for the mover, the same from both sides, since the board is the same for both.
TEST(ShippedEvaluation, TheStartPositionIsNearlyEvenAndTheSameFromBothSides) {
    loadData(Data::SHIPPED_FILE);
    board.resetBoard();
    // Swapping the colours of the start position gives the same board turned, so the scores must
    // be equal, though they need not be 0.
    EXPECT_EQ(evaluatePosition(board, BLACK), evaluatePosition(board, WHITE));
    EXPECT_LT(std::abs(evaluatePosition(board, BLACK)), 2 * 128);
}

}  // namespace
