#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "EngineSession.h"
#include "PatternFit.h"
#include "StreamEncoder.h"
#include "TrainTestSupport.h"
#include "ai/EvalStages.h"
#include "ai/Scores.h"

namespace {

using namespace train;

constexpr double DISC = 128.0;

// The eight symmetries of the board applied to a set.
std::uint64_t transformBits(std::uint64_t b, int symmetry) {
    std::uint64_t out = 0;
    for (; b; b &= b - 1) {
        const int i = std::countr_zero(b);
        int x = i % 8, y = i / 8;
        if (symmetry & 1) x = 7 - x;
        if (symmetry & 2) y = 7 - y;
        if (symmetry & 4) std::swap(x, y);
        out |= std::uint64_t{1} << (8 * y + x);
    }
    return out;
}

// A random true model: every parameter of every stage drawn, mirror entries shared by
// construction (the parameters are the canonical entries).
std::vector<double> randomParameters(int stages, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> entry(-300, 300), constant(-400, 400);
    std::vector<double> theta(std::size_t(stages) * STAGE_PARAMETERS);
    for (std::size_t k = 0; k < theta.size(); ++k) {
        const std::size_t local = k % STAGE_PARAMETERS;
        theta[k] = local <= PARITY_PARAMETER ? constant(rng) : entry(rng);
    }
    return theta;
}

std::vector<Sample> labelledBy(const PatternFit& truth, const std::vector<GamePosition>& positions,
                               bool validation) {
    std::vector<Sample> out;
    for (const GamePosition& p : positions) {
        Sample s = makeSample(p, 0, validation);
        s.target = static_cast<float>(truth.predict(s));
        out.push_back(s);
    }
    return out;
}

TEST(Fit, RecoversKnownConstantsThroughInterpolationAndTheFinalStage) {
    // Tables zero, constants known: each ply mixes two stages (or a stage and ply 60) with
    // the engine's weights, so the fit only finds these values if it mixes them the same way.
    const StagePlan plan({20, 40});
    std::vector<double> theta(2 * STAGE_PARAMETERS, 0.0);
    theta[BASE_PARAMETER] = 640;
    theta[PARITY_PARAMETER] = -128;
    theta[STAGE_PARAMETERS + BASE_PARAMETER] = -256;
    theta[STAGE_PARAMETERS + PARITY_PARAMETER] = 256;
    const std::vector<Sample> none;
    PatternFit truth(plan, none);
    const_cast<std::vector<double>&>(truth.parameters()) = theta;
    const std::vector<Sample> samples =
        labelledBy(truth, train_test::randomPositions(6000, 3), false);

    PatternFit fit(plan, samples);
    FitSettings settings;
    // The true model has no penalty and no error, so it is the optimum for any ridge.
    settings.ridge = 10;
    settings.iterations = 300;
    settings.tolerance = 1e-9;
    fit.solve(settings);
    for (int k : {0, 1}) {
        EXPECT_NEAR(fit.parameters()[k * STAGE_PARAMETERS + BASE_PARAMETER],
                    theta[k * STAGE_PARAMETERS + BASE_PARAMETER], 1.0)
            << "stage " << k;
        EXPECT_NEAR(fit.parameters()[k * STAGE_PARAMETERS + PARITY_PARAMETER],
                    theta[k * STAGE_PARAMETERS + PARITY_PARAMETER], 1.0)
            << "stage " << k;
    }
    double largestEntry = 0;
    for (std::size_t k = 0; k < fit.parameters().size(); ++k) {
        if (k % STAGE_PARAMETERS > PARITY_PARAMETER)
            largestEntry = std::max(largestEntry, std::abs(fit.parameters()[k]));
    }
    EXPECT_LT(largestEntry, 2.0);
    EXPECT_LT(fit.meanAbsoluteError(false)[MAX_PLY + 1], 0.01);
}

TEST(Fit, FitsARandomModelAndPredictsItsSymmetricImages) {
    const StagePlan plan({12, 30, 47});
    const std::vector<Sample> none;
    PatternFit truth(plan, none);
    const_cast<std::vector<double>&>(truth.parameters()) = randomParameters(3, 5);

    const std::vector<GamePosition> positions = train_test::randomPositions(3000, 9);
    const std::vector<Sample> samples = labelledBy(truth, positions, false);
    PatternFit fit(plan, samples);
    FitSettings settings;
    settings.ridge = 1e-4;
    settings.iterations = 250;
    settings.tolerance = 1e-9;
    settings.threads = 2;
    fit.solve(settings);
    EXPECT_LT(fit.meanAbsoluteError(false)[MAX_PLY + 1], 0.05) << "discs on the training positions";

    // The images under the board's symmetries and under exchanging the colours read the same
    // entries, so the fit must predict them as well as the positions it saw.
    double worst = 0;
    for (std::size_t i = 0; i < positions.size(); i += 7) {
        for (int symmetry = 1; symmetry < 8; ++symmetry) {
            const GamePosition q = GamePosition::fromDiscs(
                transformBits(positions[i].discs(WHITE), symmetry),
                transformBits(positions[i].discs(BLACK), symmetry), opponent(positions[i].side()));
            const Sample s = makeSample(q, 0, false);
            worst = std::max(worst, std::abs(fit.predict(s) - samples[i].target) / DISC);
            ASSERT_NEAR(truth.predict(s), samples[i].target, 1e-3) << "the model is symmetric";
        }
    }
    EXPECT_LT(worst, 0.5);
}

TEST(Fit, TheEngineEvaluatesTheWrittenModelAsTheFitPredicts) {
    startEngine(REVERSI_RESOURCES_DIR);
    const StagePlan plan({3, 10, 11, 35, 58, 59});
    const std::vector<Sample> none;
    PatternFit truth(plan, none);
    const_cast<std::vector<double>&>(truth.parameters()) = randomParameters(6, 17);
    int clipped = 0;
    const EvalModel model = modelFromParameters(plan, truth.parameters(), "test", clipped);
    EXPECT_EQ(clipped, 0);
    ASSERT_EQ(loadCoefficients(encodeStream(model)), DataStatus::READY);

    // The engine's records per ply as the plan has them.
    for (int ply = 0; ply <= MAX_PLY; ++ply) {
        const PlyMix& m = plan.mix(ply);
        EXPECT_EQ(evaluationData().plyRecord[ply], m.record) << "ply " << ply;
    }
    int checked = 0;
    for (const GamePosition& p : train_test::randomPositions(4000, 21)) {
        const Sample s = makeSample(p, 0, false);
        // Rounding of 46 entries and the engine's truncating interpolation: under a disc.
        ASSERT_NEAR(engineEvaluation(p), truth.predict(s), 100.0) << "ply " << p.ply();
        ++checked;
    }
    EXPECT_EQ(checked, 4000);
}

TEST(Fit, WrittenValuesAreRoundedAndClippedOnlyToTheModelRange) {
    // No bound on the sum: large entries that a worst-case sum would have capped are written
    // as fitted, and only values beyond the data file's range are clipped.
    const StagePlan plan({30});
    struct Case {
        const char* name;
        double fitted;
        int written;
        int clipped;
    };
    const Case cases[] = {
        {"rounded down", 100.4, 100, 0},
        {"rounded half away from zero", -7.5, -8, 0},
        {"large, summing far past 16 bits over the uses", 6000.0, 6000, 0},
        {"the top of the range", MODEL_MAX_VALUE, MODEL_MAX_VALUE, 0},
        {"beyond the top", MODEL_MAX_VALUE + 40.0, MODEL_MAX_VALUE, 1},
        {"beyond the bottom", MODEL_MIN_VALUE - 0.6, MODEL_MIN_VALUE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> theta(STAGE_PARAMETERS, 0.0);
        for (const int i : {0, 7, 59048}) theta[tableParameter(corner2x5, i)] = c.fitted;
        theta[BASE_PARAMETER] = c.fitted;
        int clipped = 0;
        const EvalModel model = modelFromParameters(plan, theta, "test", clipped);
        EXPECT_EQ(clipped, 4 * c.clipped);
        const ModelStage& stage = model.stages[0];
        EXPECT_EQ(stage.baseTerm, c.written);
        for (const int i : {0, 7, 59048})
            EXPECT_EQ(stage.values[TABLE_SHAPES[corner2x5].offset + i], c.written);
        std::string error;
        EXPECT_TRUE(checkModel(model, error)) << error;
    }
}

}  // namespace

namespace {

TEST(Fit, TheResultDoesNotDependOnTheThreadCount) {
    const StagePlan plan({20, 40});
    const std::vector<Sample> none;
    PatternFit truth(plan, none);
    const_cast<std::vector<double>&>(truth.parameters()) = randomParameters(2, 8);
    const auto samples = labelledBy(truth, train_test::randomPositions(1500, 12), false);
    std::vector<double> first;
    for (int threads : {1, 3, 16}) {
        PatternFit fit(plan, samples);
        FitSettings settings;
        settings.iterations = 20;
        settings.threads = threads;
        fit.solve(settings);
        if (first.empty()) first = fit.parameters();
        EXPECT_TRUE(fit.parameters() == first) << threads << " threads";
    }
}

}  // namespace
