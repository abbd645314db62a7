// train-label: exact labels for a range of games of the games file.
//
//   train-label --games FILE --first I --count N --out FILE [--solve-empties E] [--data DIR]
//                 [--table-bits B]
//
// Each game's positions from the first with at most E empty squares (20) are solved exactly
// by the engine's own solver; earlier positions take the value of that first solved position.
// A game that ends before it takes its final margin; a game that stops before both gives no
// labels. One line per game goes to the standard output as it finishes (the pipeline's
// progress), a summary line at the end. The output appears only when complete.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "EngineSession.h"
#include "Labels.h"
#include "Options.h"
#include "ai/TranspositionTable.h"

int main(int argc, char** argv) {
    using namespace train;
    const Options options(argc, argv);
    const std::string gamesPath = options.text("--games");
    const std::string out = options.text("--out");
    const int first = options.number("--first", 0);
    const int count = options.number("--count", 0);
    const int solveEmpties = options.number("--solve-empties", 20);
    const std::string dataDir = options.text("--data", REVERSI_RESOURCES_DIR);
    const int tableBits = options.number("--table-bits", DEFAULT_TABLE_BITS);
    if (gamesPath.empty() || out.empty() || first < 0 || count < 1 || solveEmpties < 1 ||
        solveEmpties > 30 || !options.ok()) {
        std::fprintf(stderr,
                     "usage: train-label --games FILE --first I --count N --out FILE "
                     "[--solve-empties E] [--data DIR] [--table-bits B]\n");
        return 2;
    }
    std::vector<GameRecord> games;
    if (const std::string fault = readGamesFile(gamesPath, games); !fault.empty()) {
        std::fprintf(stderr, "error: %s\n", fault.c_str());
        return 1;
    }
    startEngine(dataDir);
    // A larger table than the game's pays for itself at 20 empties and more.
    if (!sharedTable().allocate(tableBits)) {
        std::fprintf(stderr, "error: cannot allocate a table of 2^%d entries\n", tableBits);
        return 1;
    }
    std::vector<LabelRecord> labels;
    int labelled = 0, skipped = 0;
    const int end = std::min<int>(first + count, static_cast<int>(games.size()));
    for (int g = first; g < end; ++g) {
        const auto start = std::chrono::steady_clock::now();
        const LabelPlan plan = planLabels(games[g].moves, solveEmpties);
        const std::vector<int> solved = solvePlan(plan);
        const auto records =
            labelsFromPlan(plan, solved, static_cast<std::uint32_t>(g), games[g].validation);
        labels.insert(labels.end(), records.begin(), records.end());
        labelled += !records.empty();
        skipped += records.empty();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("game %d positions=%zu solved=%zu seconds=%.3f\n", g, records.size(),
                    solved.size(), seconds);
        std::fflush(stdout);
    }
    if (!writeLabelFile(out, labels)) {
        std::fprintf(stderr, "error: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("done games=%d labelled=%d skipped=%d positions=%zu\n", end - first, labelled,
                skipped, labels.size());
    return 0;
}
