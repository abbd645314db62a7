// train-positions: positions beyond the records, in chunks of the compact position file.
//
//   train-positions --games FILE --out DIR --chunks N [--games-per-chunk G] [--seed S]
//                   [--jobs J] [--depth D] [--exact E] [--data DIR]
//                   [--first-chunk F --chunk-count C]
//
// Chunk k (DIR/chunk-NNNNN.bin) holds the positions of games k*G .. k*G+G-1 (PositionGenerator):
// three in four leave a training game of the games file by a random move and play on, one in
// four start from a random opening; our engine plays their moves at depth D (4), exactly from
// E empties (10), and up to two more moves are random. J processes (1) make the chunks that
// do not exist yet, so that an interrupted run goes on where it stopped; a progress line with
// the time left goes to the standard error after each. Then the chunks are read in order and
// each position seen in an earlier chunk (up to symmetry) is left out of DIR/distinct-NNNNN.bin.
// DIR/settings.txt keeps the settings, and a run with others is refused. With --first-chunk
// and --chunk-count only the missing chunks F .. F+C-1 are made and the distinct pass is left
// to a run over all of them (the pipeline's jobs on other machines).
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BoardSymmetry.h"
#include "ChunkJobs.h"
#include "EnginePlayer.h"
#include "EngineSession.h"
#include "Options.h"
#include "PositionFile.h"
#include "PositionGenerator.h"

namespace {

using namespace train;
using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_GAMES_PER_CHUNK = 64;
constexpr int DEFAULT_DEPTH = 4, MAX_DEPTH = 20;
constexpr int DEFAULT_EXACT = 10, MAX_EXACT = 20;
constexpr int MAX_JOBS = 256;
constexpr int CHUNK_NAME_BYTES = 32;

constexpr const char* USAGE =
    "usage: train-positions --games FILE --out DIR --chunks N [--games-per-chunk G] [--seed S] "
    "[--jobs J] [--depth D] [--exact E] [--data DIR] [--first-chunk F --chunk-count C]\n";

struct Run {
    std::string dir, dataDir;
    int chunks, jobs, depth, exact;
    int firstChunk, chunkCount;  // the chunks this run makes
    GeneratorSettings settings;
};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string chunkPath(const Run& run, const char* kind, int k) {
    char name[CHUNK_NAME_BYTES];
    std::snprintf(name, sizeof name, "%s-%05d.bin", kind, k);
    return run.dir + "/" + name;
}

std::string settingsText(const Run& run, const std::string& gamesPath) {
    return "games=" + gamesPath + " seed=" + std::to_string(run.settings.seed) +
           " games-per-chunk=" + std::to_string(run.settings.gamesPerChunk) +
           " depth=" + std::to_string(run.depth) + " exact=" + std::to_string(run.exact) +
           " data=" + run.dataDir + "\n";
}

// One chunk, in a process of its own; its exit status.
int makeChunk(const Run& run, const PositionGenerator& generator, int k) {
    startEngine(run.dataDir);
    EnginePlayer player(run.depth, run.exact);
    const auto start = Clock::now();
    ChunkStats stats;
    const auto records = generator.chunk(k, player, stats);
    if (!PositionFile::write(chunkPath(run, "chunk", k), records)) {
        std::fprintf(stderr, "error: cannot write %s\n", chunkPath(run, "chunk", k).c_str());
        return 1;
    }
    std::printf("chunk %d games=%d positions=%d excluded=%d repeated=%d seconds=%.1f\n", k,
                stats.games, stats.positions, stats.excluded, stats.repeated, secondsSince(start));
    return 0;
}

bool makeChunks(const Run& run, const PositionGenerator& generator) {
    std::vector<int> missing;
    for (int k = run.firstChunk; k < run.firstChunk + run.chunkCount; ++k) {
        if (!std::filesystem::exists(chunkPath(run, "chunk", k))) missing.push_back(k);
    }
    std::fprintf(stderr, "chunks %d of %d to make, %d jobs\n", static_cast<int>(missing.size()),
                 run.chunkCount, run.jobs);
    return ChunkJobs::run(missing, run.jobs, [&](int k) { return makeChunk(run, generator, k); });
}

// Chunk k's positions in place of what records held; false, said, when it does not read.
bool readChunk(const Run& run, int k, std::vector<PositionRecord>& records) {
    records.clear();
    const std::string error = PositionFile::read(chunkPath(run, "chunk", k), records);
    if (error.empty()) return true;
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return false;
}

// Leaves out of each chunk the positions of earlier chunks, the first of each kept. The
// chunks are read twice (hashes, then records) so that only the hashes are held at once.
bool writeDistinct(const Run& run) {
    std::vector<std::uint64_t> hashes;
    std::vector<PositionRecord> records, kept;
    for (int k = 0; k < run.chunks; ++k) {
        if (!readChunk(run, k, records)) return false;
        for (const PositionRecord& r : records)
            hashes.push_back(canonicalHash(r.mover, r.opponent));
    }
    const std::vector<bool> first = firstOfEachHash(hashes);
    std::size_t place = 0, distinct = 0;
    for (int k = 0; k < run.chunks; ++k) {
        if (!readChunk(run, k, records)) return false;
        kept.clear();
        for (const PositionRecord& r : records) {
            if (first[place++]) kept.push_back(r);
        }
        distinct += kept.size();
        if (!PositionFile::write(chunkPath(run, "distinct", k), kept)) {
            std::fprintf(stderr, "error: cannot write %s\n", chunkPath(run, "distinct", k).c_str());
            return false;
        }
    }
    std::printf("done chunks=%d positions=%zu distinct=%zu\n", run.chunks, hashes.size(), distinct);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options(argc, argv);
    Run run;
    const std::string gamesPath = options.text("--games");
    run.dir = options.text("--out");
    run.dataDir = options.text("--data", REVERSI_RESOURCES_DIR);
    run.chunks = options.number("--chunks", 0);
    run.jobs = options.number("--jobs", 1);
    run.depth = options.number("--depth", DEFAULT_DEPTH);
    run.exact = options.number("--exact", DEFAULT_EXACT);
    run.settings.gamesPerChunk = options.number("--games-per-chunk", DEFAULT_GAMES_PER_CHUNK);
    run.settings.seed = static_cast<std::uint64_t>(options.number("--seed", 1));
    run.firstChunk = options.number("--first-chunk", 0);
    const bool someChunks = !options.text("--chunk-count").empty();
    run.chunkCount = options.number("--chunk-count", run.chunks - run.firstChunk);
    if (gamesPath.empty() || run.dir.empty() || run.chunks < 1 || run.jobs < 1 ||
        run.firstChunk < 0 || run.chunkCount < 1 || run.firstChunk + run.chunkCount > run.chunks ||
        run.jobs > MAX_JOBS || run.depth < 1 || run.depth > MAX_DEPTH || run.exact < 0 ||
        run.exact > MAX_EXACT || run.settings.gamesPerChunk < 1 || !options.ok()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::vector<GameRecord> games;
    if (const std::string fault = readGamesFile(gamesPath, games); !fault.empty()) {
        std::fprintf(stderr, "error: %s\n", fault.c_str());
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(run.dir, error);
    if (error) {
        std::fprintf(stderr, "error: cannot make %s: %s\n", run.dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    // The chunks already made must have these settings: mixing them would lose the run's
    // determinism.
    const std::string refused = ChunkJobs::claimSettings(run.dir, settingsText(run, gamesPath));
    if (!refused.empty()) {
        std::fprintf(stderr, "error: %s", refused.c_str());
        return 1;
    }
    const PositionGenerator generator(games, run.settings);
    std::fprintf(stderr, "games=%zu training=%zu\n", games.size(), generator.trainingGames());
    if (!makeChunks(run, generator)) {
        std::fprintf(stderr, "error: chunks failed; run again to go on\n");
        return 1;
    }
    if (someChunks) {
        std::printf("done chunks=%d first=%d\n", run.chunkCount, run.firstChunk);
        return 0;
    }
    return writeDistinct(run) ? 0 : 1;
}
