/*
 * Turns coefficient streams built in memory into evaluation records with loadCoefficients and
 * checks them through evaluationData(). A stream is a stage count N, the plies of N - 1 stages,
 * then one block of values per listed stage; ply 60 is the implied last stage and must not be
 * listed. Records between stages are built when evaluatePosition or prepareStage needs them, so
 * such a call comes before reading them. The board and the evaluation data are shared globals, so
 * a test that reads records loads its own stream first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AiTestSupport.h"
#include "ai/CoefficientPool.h"
#include "ai/EvalStages.h"
#include "ai/Evaluation.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using ai_test::randomStream;

// The stage list followed by `stageValues` zero values.
Bytes streamOf(const std::vector<int>& head, long stageValues) {
    Bytes b;
    for (int v : head) writeCoefficient(b, v);
    for (long i = 0; i < stageValues; ++i) writeCoefficient(b, 0);
    return b;
}

// Values one listed stage takes in the stream: base term, parity term, then the table entries that
// are not filled from a mirror entry.
constexpr long STAGE = STAGE_STREAM_VALUES;

std::vector<int> everyPlyBelow60() {
    std::vector<int> head = {MAX_STAGE_COUNT};
    for (int ply = 0; ply < FINAL_STAGE; ++ply) head.push_back(ply);
    return head;
}

struct LoadCase {
    const char* name;
    Bytes stream;
    DataStatus status;
};

TEST(EvalStages, LoadsOnlyACompleteStageListAndReportsWhyNot) {
    const LoadCase cases[] = {
        {"empty stream", {}, DataStatus::STREAM_TOO_SHORT},
        {"one stray byte", {0x5a}, DataStatus::STREAM_TOO_SHORT},
        {"N = 0", streamOf({0}, 0), DataStatus::BAD_STAGE_COUNT},
        {"N = 1", streamOf({1}, STAGE), DataStatus::BAD_STAGE_COUNT},
        {"N negative", streamOf({-3, 20}, STAGE), DataStatus::BAD_STAGE_COUNT},
        {"N = 62", streamOf({62, 20}, STAGE), DataStatus::BAD_STAGE_COUNT},
        {"N = 32767", streamOf({32767}, 0), DataStatus::BAD_STAGE_COUNT},
        {"N = 2 without its ply", streamOf({2}, 0), DataStatus::STREAM_TOO_SHORT},
        {"plies equal", streamOf({3, 20, 20}, 2 * STAGE), DataStatus::BAD_STAGE_PLY},
        {"plies decreasing", streamOf({3, 30, 20}, 2 * STAGE), DataStatus::BAD_STAGE_PLY},
        {"a stage ply of 60", streamOf({2, 60}, STAGE), DataStatus::BAD_STAGE_PLY},
        {"a negative stage ply", streamOf({2, -1}, STAGE), DataStatus::BAD_STAGE_PLY},
        {"one value short", streamOf({2, 20}, STAGE - 1), DataStatus::STREAM_TOO_SHORT},
        {"second stage missing", streamOf({3, 20, 40}, STAGE), DataStatus::STREAM_TOO_SHORT},
        {"exactly complete", streamOf({2, 20}, STAGE), DataStatus::READY},
        {"a trailing odd byte", [] { Bytes b = streamOf({2, 0}, STAGE); b.push_back(1); return b; }(), DataStatus::READY},
        {"every ply a stage", streamOf(everyPlyBelow60(), (MAX_STAGE_COUNT - 1) * STAGE), DataStatus::READY},
    };
    ai_test::startBoard();
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A good load first, so a failure must also clear what was there.
        ASSERT_EQ(loadCoefficients(streamOf({2, 30}, STAGE)), DataStatus::READY);
        EXPECT_EQ(loadCoefficients(c.stream), c.status);
        const bool ready = c.status == DataStatus::READY;
        EXPECT_EQ(evaluationDataReady(), ready);
        for (int ply = 0; ply <= FINAL_STAGE; ++ply) {
            // Successful loads need no more checks here. What follows is the state after a refused
            // one: no loaded record, a score of 0 and no record that can be prepared.
            if (ready) continue;
            ASSERT_FALSE(evaluationData().stages[ply].loaded) << "stale record at ply " << ply;
            board.ply = ply;
            // Discs are counted per colour and ply. Two for both sides keep evaluatePosition from
            // scoring a wiped-out side, so the 0 below comes from the absent data.
            board.discCount[BLACK][ply] = board.discCount[WHITE][ply] = 2;
            ASSERT_EQ(evaluatePosition(board, BLACK), 0);
            ASSERT_FALSE(prepareStage(ply));
        }
    }
}

TEST(EvalStages, MapsPliesToRecordsForTwoStagesAt20And60) {
    ASSERT_EQ(loadCoefficients(streamOf({2, 20}, STAGE)), DataStatus::READY);
    for (int ply = 0; ply <= 60; ++ply) {
        int expected = ply;
        if (ply < 20) expected = 20;
        // Counting down in twos from stage 60, even plies own a record and an odd ply shares the
        // one above: 21 reads 22 and 59 reads 60.
        if (ply > 20 && ply < 60 && ply % 2 == 1) expected = ply + 1;
        EXPECT_EQ(evaluationData().plyRecord[ply], expected) << "ply " << ply;
        EXPECT_EQ(evaluationData().stages[ply].loaded, ply == 20 || ply == 60) << "ply " << ply;
    }
    EXPECT_EQ(evaluationData().stages[20].slot, 0);
    EXPECT_EQ(evaluationData().stages[60].slot, 1);
    EXPECT_EQ(evaluationData().stages[37].lower, 20);
    EXPECT_EQ(evaluationData().stages[37].upper, 60);
}

// Sharing depends on the distance to the upper stage, not on being odd: 7 lies two below 9 and has
// its own record, while 11 lies one below 12 and shares it. Plies 0 to 4 fall back on the first
// stage, 5.
TEST(EvalStages, MapsPliesToRecordsAroundCloseStages) {
    ASSERT_EQ(loadCoefficients(streamOf({4, 5, 6, 9}, 3 * STAGE)), DataStatus::READY);
    // Counting down from each upper stage: 58, 56, ..., 10 own; 8 shares 9; 7 own.
    const int expected[] = {5, 5, 5, 5, 5, 5, 6, 7, 9, 9, 10, 12, 12};
    for (int ply = 0; ply < 13; ++ply) EXPECT_EQ(evaluationData().plyRecord[ply], expected[ply]) << "ply " << ply;
    EXPECT_EQ(evaluationData().plyRecord[59], 60);
    EXPECT_EQ(evaluationData().plyRecord[58], 58);
}

// The stream holds only zeros after its stage list, so non-zero entries here are made by the
// loader. They fit a disc worth 128 shared among the uses of its square: four squares with six
// uses each give 4 * 128 / 6 = 85.3, stored as 85.
TEST(EvalStages, SynthesisesThePly60Tables) {
    ASSERT_EQ(loadCoefficients(streamOf({2, 20}, STAGE)), DataStatus::READY);
    const EvalStage& last = evaluationData().stages[FINAL_STAGE];
    // Base-3 digits: 0 own, 1 empty, 2 other. For four squares that makes 0, 40 and 80.
    const int allOwn = 0, allEmpty = 1 + 3 + 9 + 27, allOther = 2 * allEmpty;
    EXPECT_EQ(last.tables[diagonal4][allOwn], 85);
    EXPECT_EQ(last.tables[diagonal4][allOther], -85);
    EXPECT_EQ(last.tables[diagonal4][allEmpty], 0);
    EXPECT_EQ(last.tables[edge2X][0], 211);
    EXPECT_EQ(last.evenConstant, 0);
    EXPECT_EQ(last.oddConstant, 0);
}

TEST(EvalStages, CoverageOfEverySquareByThe46Uses) {
    const int coverage[8][8] = {
        {6, 6, 5, 6, 6, 5, 6, 6}, {6, 8, 6, 6, 6, 6, 8, 6}, {5, 6, 5, 4, 4, 5, 6, 5}, {6, 6, 4, 4, 4, 4, 6, 6},
        {6, 6, 4, 4, 4, 4, 6, 6}, {5, 6, 5, 4, 4, 5, 6, 5}, {6, 8, 6, 6, 6, 6, 8, 6}, {6, 6, 5, 6, 6, 5, 6, 6},
    };
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(SQUARE_COVERAGE[toSquare(x, y)], coverage[y][x]) << x << "," << y;
    }
}

TEST(EvalStages, StoresAQuarterOfEachValueTruncatedAndFillsMirrors) {
    const ai_test::TestStream s = randomStream({30}, 11);
    ASSERT_EQ(loadCoefficients(s.bytes), DataStatus::READY);
    const EvalStage& record = evaluationData().stages[30];
    EXPECT_EQ(record.baseTerm, s.values[0] / 4);
    EXPECT_EQ(record.parityTerm, s.values[1] / 4);
    EXPECT_EQ(record.evenConstant, record.baseTerm);
    EXPECT_EQ(record.oddConstant, static_cast<std::int16_t>(record.baseTerm + record.parityTerm));
    std::size_t next = 2;
    for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
        const auto table = PatternTable(t);
        for (int i = 0; i < TABLE_SHAPES[t].entries; ++i) {
            // The stream carries an entry only at its canonical index. The other index of a
            // mirrored pair is copied, so next must not advance for it.
            if (canonicalIndex(table, i) == i) {
                ASSERT_EQ(record.tables[t][i], s.values[next++] / 4) << tableName(table) << " " << i;
            } else {
                ASSERT_EQ(record.tables[t][i], record.tables[t][mirrorIndex(table, i)]) << tableName(table) << " " << i;
            }
        }
    }
    EXPECT_EQ(next, s.values.size());
}

TEST(EvalStages, TruncatesTowardZero) {
    // Base terms -7 (stream -30, not -8) and 0 at the two stages, parity 2 (stream 9).
    Bytes b = streamOf({3, 20, 40}, 0);
    for (int stage = 0; stage < 2; ++stage) {
        writeCoefficient(b, stage == 0 ? -30 : 0);
        writeCoefficient(b, 9);
        for (long i = 0; i < STAGE - 2; ++i) writeCoefficient(b, 0);
    }
    ASSERT_EQ(loadCoefficients(b), DataStatus::READY);
    EXPECT_EQ(evaluationData().stages[20].baseTerm, -7);
    EXPECT_EQ(evaluationData().stages[20].parityTerm, 2);
    ASSERT_TRUE(prepareStage(26));
    // (6 * 0 + 14 * -7) / 20 = -4.9
    EXPECT_EQ(evaluationData().stages[26].baseTerm, -4);
    // Parity is 2 at both stages, so (6 * 2 + 14 * 2) / 20 = 2 and the odd constant is -2.
    EXPECT_EQ(evaluationData().stages[26].oddConstant, -4 + 2);
}

// Stages at 20, 40 and the implied 60 hold random values and leave the plies between them to be
// interpolated. SetUp loads again for each test, so slot numbers start afresh.
class InterpolatedStages : public ::testing::Test {
protected:
    void SetUp() override {
        ai_test::startBoard();
        ASSERT_EQ(loadCoefficients(randomStream({20, 40}, 7).bytes), DataStatus::READY);
    }
    // Scores the current cells as if they stood at the given ply. As a side effect the record that
    // ply reads gets prepared.
    static int evaluateAt(int ply) {
        board.ply = ply;
        board.discCount[BLACK][ply] = board.discCount[WHITE][ply] = 2;
        return evaluatePosition(board, BLACK);
    }
};

TEST_F(InterpolatedStages, RecordsAreTheWeightedTruncatedMeanOfTheirStages) {
    evaluateAt(26);
    const EvalStage& r = evaluationData().stages[26];
    const EvalStage& lo = evaluationData().stages[20];
    const EvalStage& hi = evaluationData().stages[40];
    ASSERT_TRUE(r.prepared);
    ASSERT_FALSE(r.loaded);
    // The nearer stage weighs more: ply 26 is 6 past stage 20 and 14 short of stage 40. Entries of
    // 0 at stage 20 and 10 at stage 40 would give (6 * 10 + 14 * 0) / 20 = 3.
    const int wu = 26 - 20, wl = 40 - 26;
    EXPECT_EQ(r.baseTerm, (wu * hi.baseTerm + wl * lo.baseTerm) / (wu + wl));
    EXPECT_EQ(r.parityTerm, (wu * hi.parityTerm + wl * lo.parityTerm) / (wu + wl));
    for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
        for (int i = 0; i < TABLE_SHAPES[t].entries; ++i) {
            const int mean = (wu * hi.tables[t][i] + wl * lo.tables[t][i]) / (wu + wl);
            ASSERT_EQ(r.tables[t][i], mean) << tableName(PatternTable(t)) << " " << i;
        }
    }
    EXPECT_EQ(evaluationData().plyRecord[25], 26) << "the ply below shares the record";
}

TEST_F(InterpolatedStages, PliesBelowTheFirstStageUseItsTablesUnchanged) {
    ai_test::setPosition(
        "XXO-----"
        "-XO-O---"
        "--XXXO--"
        "---XO---"
        "---OX---"
        "--X-----"
        "--------"
        "--------",
        BLACK);
    // Both plies are even, so both scores use the same constant. Ply 7 would take the odd one, so
    // just its record is compared.
    const int atStage = evaluateAt(20);
    EXPECT_EQ(evaluateAt(6), atStage);
    EXPECT_EQ(evaluationData().plyRecord[7], 20);
}

TEST_F(InterpolatedStages, ReleasedRecordsAreBuiltAgainFromTheLowestFreeSlot) {
    const int at26 = evaluateAt(26);
    evaluateAt(30);
    const int at20 = evaluateAt(20);
    const int slot26 = evaluationData().stages[26].slot;
    EXPECT_EQ(slot26, 3) << "slots 0..2 hold the stages 20, 40 and 60";
    EXPECT_EQ(evaluationData().stages[30].slot, 4);

    // Gives back the records below ply 28. Slot 3 becomes free while 0, 1, 2 and 4 stay in use,
    // hence the count of 4 below.
    releaseEvalRecords(28);
    EXPECT_FALSE(evaluationData().stages[26].prepared);
    EXPECT_EQ(evaluationData().stages[26].slot, NO_SLOT);
    EXPECT_FALSE(evaluationData().stages[20].prepared) << "loaded records are unprepared too";
    EXPECT_EQ(evaluationData().stages[20].slot, 0) << "but keep their block";
    EXPECT_TRUE(evaluationData().stages[30].prepared);
    EXPECT_EQ(evaluationData().pool.slotsInUse(), 4);

    // Ply 22 takes the freed slot 3, so the rebuilt 26 moves on to 5. Its score must not change
    // with the slot.
    evaluateAt(22);
    EXPECT_EQ(evaluationData().stages[22].slot, slot26) << "the freed slot is the lowest free one";
    EXPECT_EQ(evaluateAt(26), at26);
    EXPECT_EQ(evaluationData().stages[26].slot, 5);
    EXPECT_EQ(evaluateAt(20), at20);
    EXPECT_TRUE(evaluationData().stages[20].prepared);
}

}  // namespace
