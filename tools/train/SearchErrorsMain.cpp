// train-search-errors: how well a mid-game search with given evaluation data plays at a given
// number of empty squares, against exact values.
//
//   train-search-errors --labels DIR --solve OUT [--empties E] [--positions N] [--jobs J]
//                       [--data DIR]
//   train-search-errors --exact OUT --data DIR [--depth D] [--name NAME]
//
// --solve takes the first N (400) validation positions of the label directory with E (24)
// empty squares whose side to move has a move, one a game, and solves each and every one of
// its moves exactly (SolvedFile.h), 16 positions a chunk, in J processes (1); a chunk whose
// file exists is skipped, so an interrupted run goes on where it stopped, and OUT/settings.txt
// refuses a run with other settings. --exact searches each solved position to depth D (8) as
// the engine's root driver does, with its forward cuts, and prints a line per position and
// the totals: mean absolute error of the score, the share of best moves chosen and the mean
// loss of the chosen move, in discs.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChunkJobs.h"
#include "EngineSession.h"
#include "LabelSet.h"
#include "MoveListText.h"
#include "MoveSolver.h"
#include "Options.h"
#include "SearchErrors.h"
#include "SolveSelection.h"
#include "SolvedFile.h"

namespace {

using namespace train;
using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_EMPTIES = 24, MAX_EMPTIES = 40;
constexpr int DEFAULT_POSITIONS = 400;
constexpr int DEFAULT_DEPTH = 8, MAX_DEPTH = 30;
constexpr int MAX_JOBS = 256;

constexpr const char* USAGE =
    "usage: train-search-errors --labels DIR --solve OUT [--empties E] [--positions N] "
    "[--jobs J] [--data DIR]\n"
    "       train-search-errors --exact OUT --data DIR [--depth D] [--name NAME]\n";

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int solveChunk(const std::vector<GamePosition>& positions, int chunk, const std::string& outDir,
               const std::string& dataDir) {
    const auto start = Clock::now();
    startEngine(dataDir);
    std::vector<SolvedPosition> solved;
    const std::size_t first = static_cast<std::size_t>(chunk) * SolvedFile::POSITIONS_PER_CHUNK;
    for (std::size_t i = first;
         i < positions.size() && i < first + SolvedFile::POSITIONS_PER_CHUNK; ++i) {
        solved.push_back(MoveSolver::solve(positions[i]));
    }
    const std::string path = SolvedFile::chunkPath(outDir, chunk);
    if (!SolvedFile::write(path, solved)) {
        std::fprintf(stderr, "error: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("chunk %s positions=%zu seconds=%.1f\n",
                std::filesystem::path(path).filename().c_str(), solved.size(),
                secondsSince(start));
    return 0;
}

int solve(const Options& options) {
    const std::string labelDir = options.text("--labels"), outDir = options.text("--solve");
    const std::string dataDir = options.text("--data", REVERSI_RESOURCES_DIR);
    const int empties = options.number("--empties", DEFAULT_EMPTIES);
    const int count = options.number("--positions", DEFAULT_POSITIONS);
    const int jobs = options.number("--jobs", 1);
    if (labelDir.empty() || empties < 1 || empties > MAX_EMPTIES || count < 1 || jobs < 1 ||
        jobs > MAX_JOBS || !options.ok()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // The labels first, so that a wrong directory leaves no settings behind.
    std::vector<LabelRecord> labels;
    int files = 0;
    if (!readLabelDirectory(labelDir, labels, files) || files == 0) {
        std::fprintf(stderr, "error: cannot read labels in %s\n", labelDir.c_str());
        return 1;
    }
    const std::vector<GamePosition> positions = SolveSelection::pick(labels, empties, count);
    if (positions.empty()) {
        std::fprintf(stderr, "error: no validation position with %d empties in %s\n", empties,
                     labelDir.c_str());
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
        std::fprintf(stderr, "error: cannot make %s: %s\n", outDir.c_str(),
                     error.message().c_str());
        return 1;
    }
    const std::string labelPath = std::filesystem::weakly_canonical(labelDir, error).string();
    const std::string settings = "empties=" + std::to_string(empties) +
                                 " positions=" + std::to_string(count) + " labels=" + labelPath +
                                 "\n";
    const std::string refused = ChunkJobs::claimSettings(outDir, settings);
    if (!refused.empty()) {
        std::fprintf(stderr, "error: %s", refused.c_str());
        return 1;
    }
    const int chunks = static_cast<int>((positions.size() + SolvedFile::POSITIONS_PER_CHUNK - 1) /
                                        SolvedFile::POSITIONS_PER_CHUNK);
    std::vector<int> missing;
    for (int k = 0; k < chunks; ++k) {
        if (!std::filesystem::exists(SolvedFile::chunkPath(outDir, k))) missing.push_back(k);
    }
    std::fprintf(stderr, "positions %zu of %d asked for, chunks %zu of %d to solve, %d jobs\n",
                 positions.size(), count, missing.size(), chunks, jobs);
    const auto start = Clock::now();
    const bool ok = ChunkJobs::run(
        missing, jobs, [&](int k) { return solveChunk(positions, k, outDir, dataDir); });
    if (!ok) {
        std::fprintf(stderr, "error: chunks failed; run again to go on\n");
        return 1;
    }
    std::printf("done positions=%zu chunks=%d seconds=%.1f\n", positions.size(), chunks,
                secondsSince(start));
    return 0;
}

int measure(const Options& options) {
    const std::string solvedDir = options.text("--exact"), dataDir = options.text("--data");
    const std::string name = options.text("--name", dataDir);
    const int depth = options.number("--depth", DEFAULT_DEPTH);
    if (dataDir.empty() || depth < 1 || depth > MAX_DEPTH || !options.ok()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::vector<SolvedPosition> positions;
    int empties = 0;
    const std::string fault = SolvedFile::readDirectory(solvedDir, positions, empties);
    if (!fault.empty()) {
        std::fprintf(stderr, "error: %s\n", fault.c_str());
        return 1;
    }
    startEngine(dataDir);
    const auto start = Clock::now();
    SearchErrors errors;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const SolvedPosition& s = positions[i];
        setEnginePosition(s.position);
        const Deepening d = deepen(s.position.side(), depth, ENGINE_SELECTIVE_FROM);
        SearchOutcome o;
        const std::string wrong =
            errors.add(s, SearchErrors::discs(d.score[depth]), d.move[depth], o);
        if (!wrong.empty()) {
            std::fprintf(stderr, "error: position %zu: %s\n", i, wrong.c_str());
            return 1;
        }
        std::printf("position index=%zu score=%.2f exact=%d move=%s move_exact=%d best=%d\n", i,
                    o.score, s.exact, squareText(o.move).c_str(), o.moveExact, o.best ? 1 : 0);
    }
    std::printf("search name=%s empties=%d depth=%d positions=%d mae=%.2f best_move=%.1f%% "
                "loss=%.2f\n",
                name.c_str(), empties, depth, errors.positions(), errors.meanAbsoluteError(),
                errors.bestMovePercent(), errors.meanLoss());
    std::fprintf(stderr, "searched %d positions in %.2f s\n", errors.positions(),
                 secondsSince(start));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options(argc, argv);
    if (!options.text("--solve").empty()) return solve(options);
    if (!options.text("--exact").empty()) return measure(options);
    std::fputs(USAGE, stderr);
    return 2;
}
