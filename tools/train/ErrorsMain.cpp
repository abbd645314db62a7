// train-errors: how far the engine's static evaluation, with a given data file, lies from the
// exact labels of the validation games: mean absolute error in discs by ply.
//
//   train-errors --labels DIR [--labels DIR]... --data DIR [--name NAME] [--training]
//   train-errors --startup --data DIR
//
// One line per ply and one for all plies; --training measures the training games instead.
// --startup prints how long the engine takes to start with the data (read, decode, build).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "EngineSession.h"
#include "LabelSet.h"
#include "Options.h"

int main(int argc, char** argv) {
    using namespace train;
    const Options options(argc, argv);
    const auto dirs = options.all("--labels");
    const std::string dataDir = options.text("--data");
    const std::string name = options.text("--name", dataDir);
    const bool training = options.flag("--training");
    if (options.flag("--startup") && !dataDir.empty()) {
        const auto start = std::chrono::steady_clock::now();
        startEngine(dataDir);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("startup data=%s seconds=%.4f\n", dataDir.c_str(), seconds);
        return 0;
    }
    if (dirs.empty() || dataDir.empty()) {
        std::fprintf(stderr,
                     "usage: train-errors --labels DIR... --data DIR [--name NAME] [--training]\n");
        return 2;
    }
    std::vector<LabelRecord> labels;
    for (const auto& d : dirs) {
        int files = 0;
        if (!readLabelDirectory(d, labels, files)) {
            std::fprintf(stderr, "error: cannot read labels in %s\n", d.c_str());
            return 1;
        }
    }
    startEngine(dataDir);
    std::vector<double> sum(MAX_PLY + 1, 0.0);
    std::vector<long> count(MAX_PLY + 1, 0);
    for (const LabelRecord& r : labels) {
        if ((r.validation != 0) == training) continue;
        const GamePosition p = positionOf(r);
        const double e = std::abs(engineEvaluation(p) / 128.0 - r.score);
        sum[p.ply()] += e;
        count[p.ply()] += 1;
    }
    double all = 0;
    long n = 0;
    for (int ply = 0; ply <= MAX_PLY; ++ply) {
        if (count[ply] == 0) continue;
        std::printf("errors name=%s ply=%d empties=%d positions=%ld mae=%.3f\n", name.c_str(), ply,
                    60 - ply, count[ply], sum[ply] / count[ply]);
        all += sum[ply];
        n += count[ply];
    }
    std::printf("errors name=%s ply=all positions=%ld mae=%.3f\n", name.c_str(), n,
                n ? all / n : 0.0);
    return 0;
}
