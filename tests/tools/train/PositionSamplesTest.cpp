/*
 * Tests how files of labelled positions become samples for the pattern fit. Records are written
 * with PositionFile, read back with PositionSamples and compared with samples made straight from
 * the same positions. The last test goes the whole way: a known table scores positions, the scores
 * go to files, and a fit on those files has to find the table's values again. Each test that
 * writes files does so in a directory of its own, because the reader takes all the labelled files
 * it finds there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "PositionSamples.h"
#include "TrainTestSupport.h"

namespace {

using namespace train;

// Sample targets and fit parameters count 128 to a disc, so a score of 3 is a target of 384.
constexpr double DISC = 128.0;

std::string freshDirectory(const std::string& name) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / name;
    // Files left by an earlier run would be read along with the new ones and spoil the counts.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

PositionRecord labelled(const GamePosition& p, int score, PositionLabel kind, int depth = 0) {
    PositionRecord r = recordOf(p);
    // Scores from -64 to 64 fit the signed byte of the record.
    r.score = static_cast<std::int8_t>(score);
    r.kind = kind;
    r.depth = static_cast<std::uint8_t>(depth);
    return r;
}

TEST(PositionSamples, ReadsTheSolvedAndSearchedPositionsOfADirectoryInNameOrder) {
    const std::vector<GamePosition> p = train_test::randomPositions(40, 7);
    const std::string dir = freshDirectory("position-samples-order");
    // Written out of name order; the game margins and unlabelled records are not fitted, nor
    // files of other names read.
    ASSERT_TRUE(PositionFile::write(dir + "/labelled-00001.bin",
                                    std::vector{labelled(p[30], -7, PositionLabel::exact),
                                                labelled(p[31], 5, PositionLabel::game),
                                                labelled(p[32], 64, PositionLabel::search, 6)}));
    ASSERT_TRUE(PositionFile::write(
        dir + "/labelled-00000.bin",
        std::vector{labelled(p[21], 12, PositionLabel::search, 8), recordOf(p[22])}));
    ASSERT_TRUE(PositionFile::write(dir + "/distinct-00000.bin", std::vector{recordOf(p[23])}));

    // Counts 3 + 2 records, including the two that are not fitted; the file with the other name
    // adds nothing.
    EXPECT_EQ(PositionSamples::recordsIn(dir), 5u) << "the labelled files' records";
    PositionSamples reader(2);
    std::vector<Sample> samples;
    ASSERT_EQ(reader.readDirectory(dir, samples), "");
    struct Expected {
        int position;
        int score;
    };
    // File 00000 comes first although it was written second: position 21, then 30 and 32 from file
    // 00001. Position 22 has no label and 31 only a game margin, which makes the two skipped.
    const Expected expected[] = {{21, 12}, {30, -7}, {32, 64}};
    ASSERT_EQ(samples.size(), std::size(expected));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample want = makeSample(p[expected[i].position], expected[i].score, false);
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].entries, want.entries);
        EXPECT_EQ(samples[i].target, want.target);
        EXPECT_EQ(samples[i].finalSum, want.finalSum);
        EXPECT_EQ(samples[i].ply, want.ply);
        EXPECT_EQ(samples[i].validation, 0);
    }
    const PositionSampleCounts& c = reader.counts();
    EXPECT_EQ(c.files, 2u);
    EXPECT_EQ(c.records, 5u);
    EXPECT_EQ(c.used, 3u);
    EXPECT_EQ(c.skipped, 2u);
}

TEST(PositionSamples, TheMoverReadsTheSameEntriesWhicheverColourItPlays) {
    for (const GamePosition& p : train_test::randomPositions(200, 11)) {
        const Sample s = sampleOf(labelled(p, 3, PositionLabel::exact));
        // A record stores the discs as mover and opponent and loses the colours. The entries made
        // from it must still equal those computed from the position, where the side to move may be
        // Black or White.
        ASSERT_EQ(s.entries, useParameters(p)) << "ply " << p.ply() << " side " << p.side();
        ASSERT_EQ(s.finalSum, finalStageSum(p));
        ASSERT_EQ(s.target, 3 * DISC);
    }
}

TEST(PositionSamples, ADamagedFileIsRefusedByName) {
    const std::vector<GamePosition> p = train_test::randomPositions(4, 2);
    const std::string dir = freshDirectory("position-samples-damaged");
    const std::string good = dir + "/labelled-00000.bin", bad = dir + "/labelled-00001.bin";
    const std::vector records{labelled(p[1], 4, PositionLabel::exact),
                              labelled(p[2], -4, PositionLabel::exact)};
    ASSERT_TRUE(PositionFile::write(good, records));
    ASSERT_TRUE(PositionFile::write(bad, records));
    // Only the second file is cut, so reading the directory has to get past a good file and then
    // name the right one.
    std::filesystem::resize_file(bad, std::filesystem::file_size(bad) - 1);

    PositionSamples reader(1);
    std::vector<Sample> samples;
    const std::string error = reader.readFile(bad, samples);
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
    EXPECT_TRUE(samples.empty());
    EXPECT_NE(reader.readDirectory(dir, samples).find(bad), std::string::npos);
    // A directory that does not exist is an error too, not an empty result.
    EXPECT_EQ(reader.readDirectory(dir + "/none", samples).empty(), false);
    EXPECT_EQ(reader.readDirectory(freshDirectory("position-samples-empty"), samples).empty(),
              false)
        << "a directory without labelled files";
}

TEST(PositionSamples, AFitRecoversAKnownTableFromLabelledFiles) {
    // The truth: the corner3x3 table alone, whole discs per entry, in the one stage that
    // evaluates plies up to its own alone; the fit reads it from the files only.
    constexpr int STAGE_PLY = 40;
    const StagePlan plan({STAGE_PLY});
    std::vector<double> theta(STAGE_PARAMETERS, 0.0);
    const TableShape& shape = TABLE_SHAPES[corner3x3];
    // Each entry is worth -2 to 2 whole discs, by its index modulo 5: remainder 4 gives 2 discs,
    // or 256. Sums of whole discs are whole, so a record's integer score can hold them without
    // rounding.
    for (int i = 0; i < shape.entries; ++i)
        theta[tableParameter(corner3x3, i)] = DISC * (tableParameter(corner3x3, i) % 5 - 2);
    // The truth is not fitted, so it needs no samples: its parameters are set directly and it
    // serves for predictions only.
    const std::vector<Sample> none;
    PatternFit truth(plan, none);
    truth.setParameters(theta);

    // A position is used for the fit while the seen ones are at most twice the unseen, which
    // settles at two to one: seen, unseen, seen, seen, unseen and so on.
    std::vector<GamePosition> seen, unseen;
    for (const GamePosition& p : train_test::randomPositions(40000, 5)) {
        if (plan.mix(p.ply()).lowerWeight != 1 || p.ply() > STAGE_PLY) continue;
        (seen.size() <= 2 * unseen.size() ? seen : unseen).push_back(p);
    }
    const std::string dir = freshDirectory("position-samples-fit");
    std::vector<PositionRecord> file;
    int part = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const double discs = truth.predict(makeSample(seen[i], 0, false)) / DISC;
        // Makes sure that the conversion to an integer below drops nothing, or the files would
        // hold something other than the truth.
        ASSERT_EQ(discs, std::round(discs));
        file.push_back(labelled(seen[i], static_cast<int>(discs), PositionLabel::exact));
        // Writes a file for every 1000 records, and a shorter one for the rest at the end.
        if (file.size() == 1000 || i + 1 == seen.size()) {
            ASSERT_TRUE(PositionFile::write(
                dir + "/labelled-0000" + std::to_string(part++) + ".bin", file));
            file.clear();
        }
    }
    PositionSamples reader(2);
    std::vector<Sample> samples;
    ASSERT_EQ(reader.readDirectory(dir, samples), "");
    ASSERT_EQ(samples.size(), seen.size());

    PatternFit fit(plan, samples);
    FitSettings settings;
    // A weak ridge hardly pulls the parameters towards zero, and the tight tolerance with many
    // iterations lets the solution settle, as the limit of 0.01 requires.
    settings.ridge = 1e-3;
    settings.iterations = 300;
    settings.tolerance = 1e-9;
    settings.threads = 2;
    fit.solve(settings);
    EXPECT_LT(fit.meanAbsoluteError(false)[MAX_PLY + 1], 0.01);
    // Positions the fit did not see: near the truth, against a spread of several discs.
    double error = 0, spread = 0;
    for (const GamePosition& p : unseen) {
        const Sample s = makeSample(p, 0, false);
        error += std::abs(fit.predict(s) - truth.predict(s)) / DISC;
        spread += std::abs(truth.predict(s)) / DISC;
    }
    // The spread is the error that a table of zeros would make. Above 2 discs, it gives the limit
    // of 0.4 a meaning. Entries that occur in no seen position cannot be learned, so some error
    // has to be allowed.
    EXPECT_GT(spread / unseen.size(), 2.0);
    EXPECT_LT(error / unseen.size(), 0.4)
        << "discs, against a spread of " << spread / unseen.size();
}

}  // namespace
