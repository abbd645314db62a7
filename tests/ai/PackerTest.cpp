/*
 * Packs coefficient streams, unpacks them and checks that nothing is lost, then tests the model
 * and weight files they come from. Square weights are parsed into stages, turned into a model,
 * encoded as a stream and packed; unpackDataFile and loadCoefficients lead back to evaluation
 * records. The payload is a series of literals and back-references, told apart by a marker byte
 * that the header names. Loading replaces the shared evaluation data, so a test that reads records
 * loads first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <functional>
#include <random>
#include <string>

#include "AiTestSupport.h"
#include "EvalModel.h"
#include "Packer.h"
#include "SquareWeights.h"
#include "StreamEncoder.h"
#include "ai/EvalStages.h"
#include "ai/PackedData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t wordAt(const Bytes& file, std::size_t at) {
    // Lowest byte first: 1, 2, 0, 0 reads as 1 + 2 * 256 = 513. The top byte is cast before its
    // shift because a set high bit would not fit a signed int. The caller must make sure that four
    // bytes are there.
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | std::uint32_t(file[at + 3]) << 24;
}

// Walks the payload of a packed file and checks every back-reference against the limits the
// engine's decoder relies on.
void expectWellFormedTokens(const Bytes& file) {
    const std::uint32_t marker = wordAt(file, PACKED_HEADER_OFFSET + 8);
    const std::size_t start = PACKED_HEADER_OFFSET + PACKED_HEADER_BYTES;
    std::size_t output = 0;
    for (std::size_t i = start; i < file.size();) {
        if (file[i] != marker) {
            ++output, ++i;
        } else if (file[i + 1] == marker) {
            // Two markers in a row stand for one literal marker byte.
            ++output, i += 2;
        } else {
            const std::size_t d = file[i + 1], length = file[i + 2];
            // A distance equal to the marker would read as a literal marker, so distances from
            // there up are written one higher. With marker 65, distance 64 is written as 64 and
            // distance 65 as 66. One byte thus reaches back at most 254.
            const std::size_t distance = d > marker ? d - 1 : d;
            ASSERT_GE(distance, 1u) << "distance 0 at payload byte " << i - start;
            // The bytes to copy must exist before the copy begins, so a reference may not overlap
            // its own output.
            ASSERT_GE(distance, length) << "reference longer than its distance at " << i - start;
            ASSERT_LE(distance, output) << "reference before the start at " << i - start;
            output += length, i += 3;
        }
    }
}

Bytes randomBytes(std::size_t n, int symbols, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng() % symbols);
    return b;
}

EvalModel firstEvaluationModel() {
    const Bytes text = ai_test::readBytes(FIRST_EVALUATION_WEIGHTS);
    std::vector<SquareWeightStage> stages;
    std::string error;
    // EXPECT instead of ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(parseSquareWeights(std::string(text.begin(), text.end()), stages, error)) << error;
    return squareWeightModel(stages, squareModelCreator("first-evaluation.txt"));
}

struct StreamCase {
    const char* name;
    // A function, so the stream is built when the test runs and not during static initialisation;
    // the last case reads a file.
    std::function<Bytes()> make;
};

const StreamCase STREAM_CASES[] = {
    {"empty", [] { return Bytes{}; }},
    {"one byte", [] { return Bytes{42}; }},
    {"uniform bytes", [] { return randomBytes(20000, 256, 1); }},
    {"three symbols, many repeats", [] { return randomBytes(50000, 3, 2); }},
    {"one long run", [] { return Bytes(3000, 7); }},
    {"every byte value, the marker present", [] {
         Bytes b;
         for (int r = 0; r < 3; ++r) {
             for (int v = 0; v < 256; ++v) b.push_back(static_cast<std::uint8_t>(v));
         }
         // 0x41 now occurs four times and the other values three times, so the marker has to be a
         // different byte.
         b.push_back(0x41);  // not the least frequent any more
         return b;
     }},
    {"repeats farther than the window", [] {
         // A period of 300 lies beyond the longest distance of 254, so the previous period is out
         // of reach.
         const Bytes period = randomBytes(300, 256, 3);
         Bytes b;
         for (int r = 0; r < 20; ++r) b.insert(b.end(), period.begin(), period.end());
         return b;
     }},
    {"the first evaluation's stream", [] { return encodeStream(firstEvaluationModel()); }},
};

TEST(Packer, DecodingAPackedStreamGivesItBackExactly) {
    for (const StreamCase& c : STREAM_CASES) {
        SCOPED_TRACE(c.name);
        const Bytes stream = c.make();
        const Bytes file = packDataFile(stream);
        Bytes decoded;
        ASSERT_EQ(unpackDataFile(file, decoded), DataStatus::READY);
        EXPECT_EQ(decoded, stream);
        expectWellFormedTokens(file);

        std::array<std::size_t, 256> counts{};
        for (std::uint8_t b : stream) ++counts[b];
        const std::uint32_t marker = wordAt(file, PACKED_HEADER_OFFSET + 8);
        // A literal marker costs an extra byte, so the marker must be one of the least frequent
        // values. A value that does not occur counts 0 and costs nothing.
        EXPECT_EQ(counts[marker], *std::min_element(counts.begin(), counts.end()));
    }
}

TEST(Packer, FindsRepeatsAndPaysTwoBytesPerLiteralMarker) {
    const Bytes block = randomBytes(100, 256, 4);
    Bytes repetitive;
    for (int r = 0; r < 200; ++r) repetitive.insert(repetitive.end(), block.begin(), block.end());
    EXPECT_LT(packDataFile(repetitive).size(), repetitive.size() / 20);
    EXPECT_LT(packDataFile(Bytes(3000, 7)).size(), 100u) << "a run doubles its references up to the window";

    // Random bytes hold no repeat worth a reference; each 0 under marker 0 costs two bytes.
    const Bytes noise = randomBytes(20000, 256, 5);
    const auto zeros = static_cast<std::size_t>(std::count(noise.begin(), noise.end(), 0));
    ASSERT_GT(zeros, 0u);
    const Bytes file = packDataFile(noise, std::uint8_t{0});
    // Exact size, header included: one byte per value and a second one for each 0, with no saving
    // from references.
    EXPECT_EQ(file.size(), PACKED_HEADER_OFFSET + PACKED_HEADER_BYTES + noise.size() + zeros);
    Bytes decoded;
    ASSERT_EQ(unpackDataFile(file, decoded), DataStatus::READY);
    EXPECT_EQ(decoded, noise);
}

// The shipped file is either the first evaluation, remade from its committed weights, or the
// training pipeline's output, whose digest the pipeline records next to its tools.
TEST(Packer, ShippedDataIsWhatTheToolsMakeFromTheCommittedWeights) {
    const Bytes shipped = ai_test::readBytes(ai_test::shippedDataPath());
    EXPECT_TRUE(std::equal(PACKER_SIGNATURE.begin(), PACKER_SIGNATURE.end(), shipped.begin()));
    const Bytes remade = packDataFile(encodeStream(firstEvaluationModel()));
    Bytes decoded;
    ASSERT_EQ(unpackDataFile(remade, decoded), DataStatus::READY);
    // A file that is missing reads as empty. That selects the first evaluation, and the shipped
    // bytes must then equal the remade ones.
    std::ifstream manifestFile(TRAINED_DATA_MANIFEST, std::ios::binary);
    const Bytes manifest(std::istreambuf_iterator<char>(manifestFile), {});
    if (manifest.empty()) {
        EXPECT_TRUE(shipped == remade) << "Resources/title.ccz is stale: remake it from first-evaluation.txt";
        return;
    }
    std::uint64_t digest = 0xcbf29ce484222325ULL;  // FNV-1a, as the pipeline computes it
    for (std::uint8_t b : shipped) digest = (digest ^ b) * 0x100000001b3ULL;
    // The longest text has 18 + 16 + 7 + 20 = 61 characters, which fits with its terminator.
    char expected[64];
    std::snprintf(expected, sizeof expected, "title.ccz fnv1a64=%016llx bytes=%zu",
                  static_cast<unsigned long long>(digest), shipped.size());
    const std::string text(manifest.begin(), manifest.end());
    EXPECT_NE(text.find(expected), std::string::npos)
        << "Resources/title.ccz is not what tools/train/run-pipeline shipped (" << expected << ")";
    // The trained data is not remade here, so beyond its digest it is checked for unpacking and
    // loading.
    ASSERT_EQ(unpackDataFile(shipped, decoded), DataStatus::READY);
    EXPECT_EQ(loadCoefficients(decoded), DataStatus::READY);
}

TEST(Packer, LoadedTablesHoldTheModelsValues) {
    const EvalModel model = firstEvaluationModel();
    std::string error;
    ASSERT_TRUE(checkModel(model, error)) << error;
    ASSERT_EQ(loadCoefficients(encodeStream(model)), DataStatus::READY);
    for (const ModelStage& stage : model.stages) {
        const EvalStage& record = evaluationData().stages[stage.ply];
        ASSERT_TRUE(record.loaded);
        // The loader divides stream values by four, so the encoder has to write four times the
        // model's value for these to match exactly.
        EXPECT_EQ(record.baseTerm, stage.baseTerm);
        EXPECT_EQ(record.parityTerm, stage.parityTerm);
        for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
            const TableShape& shape = TABLE_SHAPES[t];
            for (int i = 0; i < shape.entries; ++i) {
                ASSERT_EQ(record.tables[t][i], stage.values[shape.offset + i])
                    << "ply " << stage.ply << " " << tableName(PatternTable(t)) << " entry " << i;
            }
        }
    }
}

TEST(ModelFile, WritesAndReadsBackTheSameModel) {
    EvalModel model = firstEvaluationModel();
    model.stages[1].baseTerm = -77;
    model.stages[2].parityTerm = 31;
    EvalModel read;
    std::string error;
    ASSERT_TRUE(readModel(writeModel(model), read, error)) << error;
    EXPECT_EQ(read.creator, model.creator);
    ASSERT_EQ(read.stages.size(), model.stages.size());
    for (std::size_t m = 0; m < model.stages.size(); ++m) {
        EXPECT_EQ(read.stages[m].ply, model.stages[m].ply);
        EXPECT_EQ(read.stages[m].baseTerm, model.stages[m].baseTerm);
        EXPECT_EQ(read.stages[m].parityTerm, model.stages[m].parityTerm);
        EXPECT_TRUE(read.stages[m].values == model.stages[m].values);
    }
}

TEST(ModelFile, RefusesModelsThePackerCannotCarry) {
    const EvalModel good = firstEvaluationModel();
    struct Fault {
        const char* name;
        std::function<void(EvalModel&)> apply;
        const char* message;
    };
    // The range follows from that factor of four in 16 bits: 4 * 8191 = 32764 fits and 4 * 8192 =
    // 32768 does not. Below zero, 4 * -8192 = -32768 is the last to fit, so -8193 is refused.
    const Fault faults[] = {
        {"no stages", [](EvalModel& m) { m.stages.clear(); }, "stages"},
        {"plies not increasing", [](EvalModel& m) { m.stages[1].ply = m.stages[0].ply; }, "increase"},
        {"a ply of 60", [](EvalModel& m) { m.stages.back().ply = 60; }, "below"},
        {"a value four times too big for 16 bits", [](EvalModel& m) { m.stages[0].values[5] = 8192; }, "range"},
        {"a base term out of range", [](EvalModel& m) { m.stages[0].baseTerm = -8193; }, "range"},
        {"mirror entries differ", [](EvalModel& m) { m.stages[0].values[TABLE_SHAPES[line2].offset + 1] += 1; }, "mirror"},
        {"a table short", [](EvalModel& m) { m.stages[0].values.pop_back(); }, "values"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        // A new copy for each fault, so faults do not add up. The message check then shows that
        // the model was refused for this one.
        EvalModel m = good;
        f.apply(m);
        std::string error;
        EXPECT_FALSE(checkModel(m, error));
        EXPECT_NE(error.find(f.message), std::string::npos) << error;
    }
    EvalModel read;
    std::string error;
    // A single byte missing at the end must be noticed, as must data that does not start like a
    // model file.
    Bytes truncated = writeModel(good);
    truncated.pop_back();
    EXPECT_FALSE(readModel(truncated, read, error));
    EXPECT_FALSE(readModel(Bytes{'n', 'o', 'p', 'e'}, read, error));
}

TEST(SquareWeights, RefusesMalformedLines) {
    std::vector<SquareWeightStage> stages;
    std::string error;
    // A stage line holds thirteen numbers, the last ten being the weights. This line has six, and
    // the next has an x in thirteenth place.
    EXPECT_FALSE(parseSquareWeights("10 0 0 1 2 3\n", stages, error));
    EXPECT_FALSE(parseSquareWeights("10 0 0 1 2 3 4 5 6 7 8 9 x\n", stages, error));
    // Comment lines, blank lines and a comment after the numbers are skipped, which leaves one
    // stage.
    ASSERT_TRUE(parseSquareWeights("# only a comment\n\n10 0 0 1 2 3 4 5 6 7 8 9 10 # tail\n", stages, error));
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].weights[9], 10);
}

}  // namespace
