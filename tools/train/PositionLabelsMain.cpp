// train-position-labels: labels for the positions of train-positions, chunk by chunk.
//
//   train-position-labels --in DIR --out DIR [--exact-empties E] [--depth D] [--jobs J]
//                         [--table-bits B] [--data DIR] [--exact-from DIR]
//                         [--first-chunk F --chunk-count C]
//
// Each DIR/distinct-NNNNN.bin of --in becomes labelled-NNNNN.bin in --out: every position
// with at most E empty squares (18) solved exactly by the engine's solver, every other one
// scored by a mid-game search of depth D (12), in discs for the side to move (PositionLabeller).
// J processes (1) label the chunks whose output is missing, so that an interrupted run goes
// on where it stopped; a line per chunk goes to the standard output, a progress line with the
// time left to the standard error. --out/settings.txt keeps E, D and the data, and a run with
// others is refused. With --exact-from, a position that a labelled chunk of that directory
// (an earlier labelling of the same chunks, with other data) holds solved keeps that exact
// label instead of being solved again: exact labels do not depend on the data, searched ones
// do. With --first-chunk and --chunk-count only the chunks F .. F+C-1 (in name order) are
// labelled (the pipeline's jobs on other machines).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChunkJobs.h"
#include "EngineSession.h"
#include "Options.h"
#include "PositionFile.h"
#include "PositionLabeller.h"
#include "ai/TranspositionTable.h"

namespace {

using namespace train;
using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_EXACT_EMPTIES = 18, MAX_EXACT_EMPTIES = 30;
constexpr int DEFAULT_DEPTH = 12, MAX_DEPTH = 30;
constexpr int MAX_JOBS = 256;
constexpr const char* INPUT_PREFIX = "distinct-";
constexpr const char* OUTPUT_PREFIX = "labelled-";

constexpr const char* USAGE =
    "usage: train-position-labels --in DIR --out DIR [--exact-empties E] [--depth D] "
    "[--jobs J] [--table-bits B] [--data DIR] [--exact-from DIR] [--first-chunk F --chunk-count C]\n";

struct Chunk {
    std::string in, out;
    std::string exactFrom;  // an earlier labelling of the chunk, or empty
};

// The earlier labelling's records, which must be the chunk's positions in the same order.
bool readEarlier(const Chunk& chunk, const std::vector<PositionRecord>& records,
                 std::vector<PositionRecord>& earlier) {
    earlier.clear();
    if (chunk.exactFrom.empty()) return true;
    const std::string error = PositionFile::read(chunk.exactFrom, earlier);
    if (!error.empty()) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return false;
    }
    const bool same = earlier.size() == records.size() &&
                      std::equal(records.begin(), records.end(), earlier.begin(),
                                 [](const PositionRecord& a, const PositionRecord& b) {
                                     return a.mover == b.mover && a.opponent == b.opponent;
                                 });
    if (!same) {
        std::fprintf(stderr, "error: %s does not hold the positions of %s\n",
                     chunk.exactFrom.c_str(), chunk.in.c_str());
    }
    return same;
}

int labelChunk(const Chunk& chunk, const LabelSettings& settings, const std::string& dataDir,
               int tableBits) {
    std::vector<PositionRecord> records, earlier;
    const std::string error = PositionFile::read(chunk.in, records);
    if (!error.empty()) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    if (!readEarlier(chunk, records, earlier)) return 1;
    startEngine(dataDir);
    if (!sharedTable().allocate(tableBits)) {
        std::fprintf(stderr, "error: cannot allocate a table of 2^%d entries\n", tableBits);
        return 1;
    }
    const auto start = Clock::now();
    const PositionLabeller labeller(settings);
    int exact = 0, kept = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const bool keep = !earlier.empty() && earlier[i].kind == PositionLabel::exact;
        records[i] = keep ? earlier[i] : labeller.label(records[i]);
        exact += records[i].kind == PositionLabel::exact;
        kept += keep;
    }
    if (!PositionFile::write(chunk.out, records)) {
        std::fprintf(stderr, "error: cannot write %s\n", chunk.out.c_str());
        return 1;
    }
    std::printf("chunk %s positions=%zu exact=%d kept=%d searched=%zu seconds=%.1f\n",
                std::filesystem::path(chunk.out).filename().c_str(), records.size(), exact, kept,
                records.size() - exact,
                std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options(argc, argv);
    const std::string inDir = options.text("--in"), outDir = options.text("--out");
    const std::string dataDir = options.text("--data", REVERSI_RESOURCES_DIR);
    const std::string exactFrom = options.text("--exact-from");
    LabelSettings settings;
    settings.exactEmpties = options.number("--exact-empties", DEFAULT_EXACT_EMPTIES);
    settings.searchDepth = options.number("--depth", DEFAULT_DEPTH);
    const int jobs = options.number("--jobs", 1);
    const int tableBits = options.number("--table-bits", DEFAULT_TABLE_BITS);
    const int firstChunk = options.number("--first-chunk", 0);
    const int chunkCount = options.number("--chunk-count", -1);  // -1: to the last chunk
    if (inDir.empty() || outDir.empty() || settings.exactEmpties < 0 || firstChunk < 0 ||
        chunkCount == 0 || chunkCount < -1 ||
        settings.exactEmpties > MAX_EXACT_EMPTIES || settings.searchDepth < 1 ||
        settings.searchDepth > MAX_DEPTH || jobs < 1 || jobs > MAX_JOBS || !options.ok()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::vector<Chunk> chunks;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(inDir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(INPUT_PREFIX, 0) != 0 || entry.path().extension() != ".bin") continue;
        const std::string outName = OUTPUT_PREFIX + name.substr(std::string(INPUT_PREFIX).size());
        chunks.push_back({entry.path().string(), outDir + "/" + outName,
                          exactFrom.empty() ? std::string() : exactFrom + "/" + outName});
    }
    if (error || chunks.empty()) {
        std::fprintf(stderr, "error: no %s*.bin files in %s\n", INPUT_PREFIX, inDir.c_str());
        return 1;
    }
    std::sort(chunks.begin(), chunks.end(),
              [](const Chunk& a, const Chunk& b) { return a.in < b.in; });
    std::filesystem::create_directories(outDir, error);
    if (error) {
        std::fprintf(stderr, "error: cannot make %s: %s\n", outDir.c_str(),
                     error.message().c_str());
        return 1;
    }
    const std::string text = "exact-empties=" + std::to_string(settings.exactEmpties) +
                             " depth=" + std::to_string(settings.searchDepth) + " data=" + dataDir +
                             (exactFrom.empty() ? "" : " exact-from=" + exactFrom) + "\n";
    const std::string refused = ChunkJobs::claimSettings(outDir, text);
    if (!refused.empty()) {
        std::fprintf(stderr, "error: %s", refused.c_str());
        return 1;
    }
    const std::size_t end =
        chunkCount < 0 ? chunks.size() : static_cast<std::size_t>(firstChunk) + chunkCount;
    if (end > chunks.size() || static_cast<std::size_t>(firstChunk) >= end) {
        std::fprintf(stderr, "error: chunks %d to %zu asked, %s has %zu\n", firstChunk, end - 1,
                     inDir.c_str(), chunks.size());
        return 2;
    }
    std::vector<int> missing;
    for (std::size_t k = firstChunk; k < end; ++k) {
        if (!std::filesystem::exists(chunks[k].out)) missing.push_back(static_cast<int>(k));
    }
    std::fprintf(stderr, "chunks %zu of %zu to label, %d jobs\n", missing.size(), chunks.size(),
                 jobs);
    const bool ok = ChunkJobs::run(
        missing, jobs, [&](int k) { return labelChunk(chunks[k], settings, dataDir, tableBits); });
    if (!ok) {
        std::fprintf(stderr, "error: chunks failed; run again to go on\n");
        return 1;
    }
    std::printf("done chunks=%zu\n", end - firstChunk);
    return 0;
}
