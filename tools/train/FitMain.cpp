// train-fit: the evaluation fitted to the labels, for one or more stage plans and ridge
// penalties; the plan and penalty with the smallest validation error are written as a model
// file for the packer. The plans are compared at the first penalty, the other penalties tried
// on the best plan.
//
//   train-fit --labels DIR [--labels DIR]... [--positions DIR]... --stages P,P,...
//             [--stages ...] [--ridge R]... [--iterations N] [--threads T] [--model OUT]
//             [--errors OUT] [--training-games N] [--plan-errors OUT]
//
// --positions adds the labelled generated positions of a directory (labelled-*.bin, from
// train-position-labels) to the training positions, those solved or searched; validation
// stays on the records' validation games.
// Prints per candidate its error (mean absolute, in discs, validation games) by ply and
// overall; --errors writes the chosen fit's table, --plan-errors every candidate's by ply.
// --training-games keeps only the first N games' training positions (how the error falls with
// data; generated positions are all kept).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "EvalModel.h"
#include "FileBytes.h"
#include "LabelSet.h"
#include "Options.h"
#include "PatternFit.h"
#include "PositionSamples.h"

namespace {

using namespace train;

bool parsePlies(const std::string& text, std::vector<int>& plies) {
    plies.clear();
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0') return false;
        plies.push_back(static_cast<int>(v));
    }
    return StagePlan::valid(plies);
}

std::string pliesText(const std::vector<int>& plies) {
    std::string t;
    for (std::size_t i = 0; i < plies.size(); ++i) t += (i ? "," : "") + std::to_string(plies[i]);
    return t;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    const Options options(argc, argv);
    const auto labelDirs = options.all("--labels");
    const auto positionDirs = options.all("--positions");
    const auto stageTexts = options.all("--stages");
    auto ridgeTexts = options.all("--ridge");
    if (ridgeTexts.empty()) ridgeTexts.push_back("1");
    const int iterations = options.number("--iterations", 200);
    const int threads = options.number("--threads", 8);
    const int trainingGames = options.number("--training-games", 0);
    const std::string modelPath = options.text("--model"), errorsPath = options.text("--errors");
    const std::string planErrorsPath = options.text("--plan-errors");
    std::ofstream planErrors;
    if (!planErrorsPath.empty()) planErrors.open(planErrorsPath);
    std::vector<std::vector<int>> plans;
    for (const std::string& t : stageTexts) {
        std::vector<int> plies;
        if (!parsePlies(t, plies)) {
            std::fprintf(stderr, "error: bad stage list %s\n", t.c_str());
            return 2;
        }
        plans.push_back(plies);
    }
    if ((labelDirs.empty() && positionDirs.empty()) || plans.empty() || !options.ok()) {
        std::fprintf(stderr,
                     "usage: train-fit --labels DIR... [--positions DIR]... --stages P,P,...  "
                     "[--stages ...] [--ridge R]... [--iterations N] [--threads T] "
                     "[--model OUT] [--errors OUT] [--training-games N]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<LabelRecord> labels;
    for (const std::string& dir : labelDirs) {
        int files = 0;
        if (!readLabelDirectory(dir, labels, files)) {
            std::fprintf(stderr, "error: cannot read labels in %s\n", dir.c_str());
            return 1;
        }
    }
    if (trainingGames > 0) {
        std::erase_if(labels, [&](const LabelRecord& r) {
            return !r.validation && r.game >= static_cast<std::uint32_t>(trainingGames);
        });
    }
    std::vector<Sample> samples = samplesFromLabels(labels, threads);
    const std::size_t recordSamples = samples.size();
    labels = {};  // the samples hold all the fit needs
    std::size_t room = samples.size();
    for (const std::string& dir : positionDirs) room += PositionSamples::recordsIn(dir);
    samples.reserve(room);
    PositionSamples positions(threads);
    for (const std::string& dir : positionDirs) {
        const std::string error = positions.readDirectory(dir, samples);
        if (!error.empty()) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 1;
        }
    }
    if (!positionDirs.empty()) {
        const PositionSampleCounts& c = positions.counts();
        std::printf("positions files=%zu records=%zu used=%zu skipped=%zu\n", c.files, c.records,
                    c.used, c.skipped);
    }
    std::size_t validation = 0;
    for (const Sample& s : samples) validation += s.validation;
    std::printf("samples total=%zu records=%zu training=%zu validation=%zu seconds=%.1f\n",
                samples.size(), recordSamples, samples.size() - validation, validation,
                seconds(start));
    std::fflush(stdout);

    double bestError = 1e9;
    std::vector<double> bestErrors;
    std::vector<double> bestTheta;
    std::vector<int> bestPlies;
    double bestRidge = 0;
    auto tryFit = [&](const std::vector<int>& plies, double ridge) {
        FitSettings settings;
        settings.ridge = ridge;
        settings.iterations = iterations;
        settings.threads = threads;
        const auto fitStart = std::chrono::steady_clock::now();
        PatternFit fit{StagePlan(plies), samples};
        int used = 0;
        double ratio = 1;
        fit.solve(settings, [&](int it, double r) { used = it, ratio = r; });
        const auto errors = fit.meanAbsoluteError(true);
        const auto trainErrors = fit.meanAbsoluteError(false);
        std::printf(
            "fit stages=%zu plies=%s ridge=%g iterations=%d residual=%.2e validation_mae=%.4f "
            "training_mae=%.4f mae_ply30=%.3f mae_ply40=%.3f seconds=%.1f\n",
            plies.size(), pliesText(plies).c_str(), settings.ridge, used, ratio,
            errors[MAX_PLY + 1], trainErrors[MAX_PLY + 1], errors[30], errors[40],
            seconds(fitStart));
        std::fflush(stdout);
        for (int ply = 0; ply <= MAX_PLY && planErrors.is_open(); ++ply) {
            if (errors[ply] >= 0) {
                planErrors << "plan=" << pliesText(plies) << " ridge=" << ridge << " ply=" << ply
                           << " mae=" << errors[ply] << '\n';
            }
        }
        if (errors[MAX_PLY + 1] < bestError) {
            bestError = errors[MAX_PLY + 1];
            bestErrors = errors;
            bestTheta = fit.parameters();
            bestPlies = plies;
            bestRidge = settings.ridge;
        }
    };
    // The stage plans at the first penalty, then the best plan at the other penalties.
    for (const auto& plies : plans) tryFit(plies, std::atof(ridgeTexts[0].c_str()));
    const std::vector<int> chosenPlies = bestPlies;
    for (std::size_t r = 1; r < ridgeTexts.size(); ++r)
        tryFit(chosenPlies, std::atof(ridgeTexts[r].c_str()));
    std::printf("chosen plies=%s ridge=%g validation_mae=%.4f\n", pliesText(bestPlies).c_str(),
                bestRidge, bestError);
    if (!errorsPath.empty()) {
        std::ofstream out(errorsPath);
        out << "# ply validation_mae_discs (train-fit, plies " << pliesText(bestPlies) << ", ridge "
            << bestRidge << ")\n";
        for (int ply = 0; ply <= MAX_PLY; ++ply) {
            if (bestErrors[ply] >= 0) out << ply << ' ' << bestErrors[ply] << '\n';
        }
    }
    // Entries beyond the model's range are fixed at its end and the rest fitted again around
    // them, twice (a refit may push others past it, which the final writing clips).
    constexpr int CLIP_ROUNDS = 2;
    for (int round = 0; round < CLIP_ROUNDS && !modelPath.empty(); ++round) {
        int clipped = 0;
        const StagePlan plan(bestPlies);
        const EvalModel model = modelFromParameters(plan, bestTheta, "", clipped);
        if (clipped == 0) break;
        std::vector<double> values;
        std::vector<bool> fixed = clippedParameters(plan, bestTheta, model, values);
        PatternFit fit{plan, samples};
        fit.setParameters(values, std::move(fixed));
        FitSettings settings;
        settings.ridge = bestRidge;
        settings.iterations = std::max(1, iterations / 2);
        settings.threads = threads;
        fit.solve(settings);
        bestTheta = fit.parameters();
        bestErrors = fit.meanAbsoluteError(true);
        std::printf("refit clipped=%d validation_mae=%.4f mae_ply30=%.3f mae_ply40=%.3f\n", clipped,
                    bestErrors[MAX_PLY + 1], bestErrors[30], bestErrors[40]);
        std::fflush(stdout);
    }
    if (!modelPath.empty()) {
        int clipped = 0;
        char creator[256];
        std::snprintf(creator, sizeof creator,
                      "tools/train (train-fit): %zu labelled positions, stage plies %s, ridge %g",
                      samples.size(), pliesText(bestPlies).c_str(), bestRidge);
        const EvalModel model =
            modelFromParameters(StagePlan(bestPlies), bestTheta, creator, clipped);
        int worst = 0;
        for (const ModelStage& s : model.stages) worst = std::max(worst, worstCaseSum(s));
        std::string error;
        if (!checkModel(model, error)) {
            std::fprintf(stderr, "error: fitted model: %s\n", error.c_str());
            return 1;
        }
        if (!writeFileBytes(modelPath, writeModel(model))) {
            std::fprintf(stderr, "error: cannot write %s\n", modelPath.c_str());
            return 1;
        }
        std::printf("model out=%s stages=%zu clipped_entries=%d worst_case_sum=%d\n",
                    modelPath.c_str(), model.stages.size(), clipped, worst);
    }
    return 0;
}
