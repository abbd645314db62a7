// The searches' speed, one thread: the endgame solver on the FFO suites (#1-#19 and #20-#39)
// and on positions with 20 empty squares taken from tournament games held out of training
// (the same ones on every run), then the mid-game search at depths 8, 10 and 12 on the
// positions of `reversi-engine bench`. Each set prints its nodes, seconds and nodes per
// second; node counts repeat from run to run. The first line names the processor path the
// solver chose (SmallSolvers.h). The suites are the repository's (data/ffo); the
// records file defaults to the 2025 archive of the records folder $REVERSI_RECORDS, and without
// either a full run skips the 20-empty set with a note (--only endgame or records refuses).
//
// --threads LIST (say 1,2,4,8,15) runs the sets once per thread count and adds the count and
// the speed-up over the list's first count to each line; parallel node counts vary from run to
// run. --empties N takes the records' positions at N empties instead of 20.
//
//   search_bench [--ffo DIR] [--records FILE.pgn|.wtb] [--positions N] [--empties N]
//                [--threads LIST] [--only endgame|ffo|records|midgame]   (endgame: ffo and records)
//                [--path portable|avx2|avx512]          (another path this processor runs)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "FileBytes.h"
#include "MidgameBench.h"
#include "SuiteFile.h"
#include "ai/ComputerPlayer.h"
#include "ai/EndgameSolver.h"
#include "ai/RootSearch.h"
#include "ai/SearchContext.h"
#include "ai/SearchPool.h"
#include "ai/SearchState.h"
#include "ai/SmallSolvers.h"
#include "engine/Board.h"
#include "engine/Engine.h"
#include "engine/RandomSource.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int SOLVE_EMPTIES = 20;
constexpr int MIN_SOLVE_EMPTIES = 1, MAX_SOLVE_EMPTIES = 40;

struct Settings {
    std::string ffo = REVERSI_FFO_DIR;
    std::string records = bench::defaultRecordsFile();
    int positions = 50;
    int empties = SOLVE_EMPTIES;
    std::vector<int> threads;  // none: one thread, lines as they always were
    bool suites = true;
    bool recordSet = true;
    bool midgame = true;
    bool onlyAsked = false;  // a set asked for by --only must run: no records is then an error
    const SmallSolverPath* path = &smallsolvers::chosenPath();  // --path: another one to measure
};

// Totals for one set. A position with no known score still counts in solved but can't add to
// wrong.
struct Figures {
    std::uint64_t nodes = 0;
    double seconds = 0;
    int solved = 0, wrong = 0;
};

// The thread count of the run under way (0: no --threads) and each set's seconds at the
// list's first count, for the speed-ups.
int runThreads = 0;
std::map<std::string, double> firstSeconds;

void print(const char* set, const Figures& f) {
    std::string threads;
    if (runThreads > 0) {
        const auto [first, fresh] = firstSeconds.emplace(set, f.seconds);
        char text[64];
        std::snprintf(text, sizeof text, " threads=%d speedup=%.2f", runThreads,
                      f.seconds > 0 ? first->second / f.seconds : 0.0);
        threads = text;
    }
    std::printf("bench %s positions=%d nodes=%llu seconds=%.3f nps=%.0f%s%s\n", set, f.solved,
                static_cast<unsigned long long>(f.nodes), f.seconds,
                f.seconds > 0 ? f.nodes / f.seconds : 0.0, threads.c_str(),
                f.wrong ? " WRONG" : "");
    std::fflush(stdout);
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void solveOne(Engine& engine, const Settings& s, const Color cells[64], Color side,
              std::optional<int> expected, Figures& f) {
    engine.setPosition(cells, side);
    const auto context = std::make_unique<SearchContext>();  // the solve's own
    const auto start = Clock::now();
    context->board.copyPosition(board);
    context->solver.options.smallSolvers = s.path;
    solveEndgame(*context, side, false);
    f.seconds += secondsSince(start);
    f.nodes += context->state.nodes;
    ++f.solved;
    if (expected && context->state.report.score != *expected * 128) ++f.wrong;
}

bool solveSuite(Engine& engine, const Settings& s, const std::string& path, const char* set) {
    const FileBytes file = readFileBytes(path, 1 << 20);
    if (!file) {
        std::fprintf(stderr, "error: %s\n", file.error.c_str());
        return false;
    }
    const auto suite = readSuiteText(
        std::string_view(reinterpret_cast<const char*>(file.bytes->data()), file.bytes->size()));
    if (!suite) {
        std::fprintf(stderr, "error: %s %s\n", path.c_str(), suite.error.c_str());
        return false;
    }
    Figures f;
    for (const SuiteEntry& e : *suite.value)
        solveOne(engine, s, e.position.cells, e.position.side, e.bestScore, f);
    print(set, f);
    return true;
}

// The held-out games' positions at 20 empties (or --empties), reached by replaying them.
bool solveRecords(Engine& engine, const Settings& s) {
    if (s.records.empty() && s.onlyAsked) {
        bench::sayNoRecords("search_bench's records set");
        return false;
    }
    const std::string set = "endgame-" + std::to_string(s.empties) + "-empties";
    if (s.records.empty()) {
        std::fprintf(stderr,
                     "bench %s skipped: no records (give --records FILE.pgn or "
                     "set %s to the records folder)\n",
                     set.c_str(), bench::RECORDS_VARIABLE);
        return true;
    }
    const auto games = bench::readGames(s.records);
    if (!games) return false;
    Figures f;
    for (const train::GameRecord& game : *games) {
        if (f.solved == s.positions) break;
        if (!game.validation || !bench::replayTo(engine, game.moves, s.empties) ||
            !engine.isCanPlay(engine.turnColor)) {
            continue;
        }
        Color cells[64];
        for (int i = 0; i < 64; ++i) cells[i] = board.cells[toSquare(i % 8, i / 8)];
        solveOne(engine, s, cells, engine.turnColor, std::nullopt, f);
    }
    print(set.c_str(), f);
    return true;
}

// The positions and depths of `reversi-engine bench`.
void searchMidgame(Engine& engine) {
    const std::vector<Position> positions = midgameBenchPositions(engine);
    for (int depth : MIDGAME_BENCH_DEPTHS) {
        const MidgameFigures m = searchMidgameBench(engine, positions, depth);
        Figures f;
        f.nodes = m.nodes;
        f.seconds = m.seconds;
        // Every position counts as searched, and wrong stays 0, so these lines never carry the
        // WRONG mark.
        f.solved = static_cast<int>(positions.size());
        const std::string set = "midgame-depth-" + std::to_string(depth);
        print(set.c_str(), f);
        // Zero-padded to 16 hex digits, so the lines of two runs compare as plain text.
        std::printf("bench %s moves-and-scores=%016llx\n", set.c_str(),
                    static_cast<unsigned long long>(m.digest));
    }
}

bool parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        if (a == "--ffo") {
            s.ffo = argv[++i];
        } else if (a == "--records") {
            s.records = argv[++i];
        } else if (a == "--positions") {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 1 || n > 10000) return false;
            s.positions = static_cast<int>(n);
        } else if (a == "--path") {
            const std::string name = argv[++i];
            s.path = nullptr;
            for (const SmallSolverPath* p : smallsolvers::supportedPaths()) {
                if (name == p->name) s.path = p;
            }
            if (!s.path) return false;
        } else if (a == "--empties") {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < MIN_SOLVE_EMPTIES || n > MAX_SOLVE_EMPTIES) return false;
            s.empties = static_cast<int>(n);
        } else if (a == "--threads") {
            // A comma-separated list of counts from 1 to MAX_SEARCH_THREADS.
            const std::string list = argv[++i];
            std::size_t from = 0;
            s.threads.clear();
            while (from <= list.size()) {
                const std::size_t comma = std::min(list.find(',', from), list.size());
                const std::string item = list.substr(from, comma - from);
                char* end = nullptr;
                const long n = std::strtol(item.c_str(), &end, 10);
                if (item.empty() || *end != '\0' || n < 1 || n > MAX_SEARCH_THREADS) return false;
                s.threads.push_back(static_cast<int>(n));
                from = comma + 1;
            }
        } else if (a == "--only") {
            const std::string set = argv[++i];
            if (set != "endgame" && set != "ffo" && set != "records" && set != "midgame") {
                return false;
            }
            s.suites = set == "endgame" || set == "ffo";
            s.recordSet = set == "endgame" || set == "records";
            s.midgame = set == "midgame";
            s.onlyAsked = true;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: search_bench [--ffo DIR] [--records FILE.pgn|.wtb] [--positions N] "
                     "[--empties N] [--threads LIST] [--only endgame|ffo|records|midgame]\n"
                     "[--path portable|avx2|avx512] (--path: one this processor runs)\n");
        return 2;
    }
    Engine* started = bench::startEngine();
    if (!started) return 1;
    Engine& engine = *started;
    std::printf("bench path=%s\n", settings.path->name);
    const std::vector<int> counts = settings.threads.empty() ? std::vector<int>{1} : settings.threads;
    bool ok = true;
    for (int threads : counts) {
        searchPool().setThreads(threads);
        runThreads = settings.threads.empty() ? 0 : threads;
        ok = ok &&
             (!settings.suites ||
              (solveSuite(engine, settings, settings.ffo + "/fforum-1-19.obf", "ffo-1-19") &&
               solveSuite(engine, settings, settings.ffo + "/fforum-20-39.obf", "ffo-20-39"))) &&
             (!settings.recordSet || solveRecords(engine, settings));
        if (ok && settings.midgame) searchMidgame(engine);
    }
    return ok ? 0 : 1;
}
