// train-cuts: the statistics behind the forward cuts, measured with a chosen evaluation.
//
//   train-cuts pairs --games FILE --plies A-B --per-ply N [--skip K] [--depth D]
//                    [--exact-empties E] --out FILE [--data DIR]
//       positions of validation games at each ply A..B (the K+1-th to K+N-th found there),
//       searched full width to every depth 1..D (12) and, with at most E empty squares (20),
//       solved exactly; one line per position: ply, exact margin or '-', the scores by depth
//   train-cuts fit --pairs FILE... [--z Z] --out FILE
//       the cut tables fitted to pairs files and written as the engine's source file; the
//       mid-game margin is Z (1.5) deviations, the entries the engine's rules fix kept
//   train-cuts agree --games FILE --plies A-B --positions N [--skip K] [--data DIR]
//       the engine's selective deepening against full width to depth 12: same move at depths
//       10 and 12, and nodes
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "CutTables.h"
#include "FileBytes.h"
#include "EngineSession.h"
#include "GameRecords.h"
#include "Labels.h"
#include "Options.h"

namespace {

using namespace train;

constexpr int DEFAULT_DEPTH = 12;
constexpr int FULL_WIDTH = 1000;  // a first selective depth never reached
constexpr int AGREE_DEPTHS[] = {10, 12};

bool parseRange(const std::string& text, int& a, int& b) {
    return std::sscanf(text.c_str(), "%d-%d", &a, &b) == 2 && a >= 0 && b <= MAX_PLY && a <= b;
}

// Validation positions at a ply, the side to move able to move, in file order.
std::vector<GamePosition> positionsAt(const std::vector<GameRecord>& games, int ply, int skip,
                                      int count) {
    std::vector<GamePosition> out;
    int seen = 0;
    for (const GameRecord& g : games) {
        if (!g.validation) continue;
        for (const GameMove& gp : gamePositions(g.moves)) {
            if (gp.position.ply() != ply) continue;
            if (seen++ >= skip) out.push_back(gp.position);
            break;
        }
        if (static_cast<int>(out.size()) >= count) break;
    }
    return out;
}

bool proven(int score) {
    return std::abs(score) >= 25000;
}

int pairsCommand(const Options& o) {
    std::vector<GameRecord> games;
    int a = 0, b = 0;
    const std::string out = o.text("--out");
    if (!parseRange(o.text("--plies"), a, b) || out.empty()) {
        std::fprintf(
            stderr,
            "usage: train-cuts pairs --games FILE --plies A-B --per-ply N --out FILE ...\n");
        return 2;
    }
    if (const std::string fault = readGamesFile(o.text("--games"), games); !fault.empty()) {
        std::fprintf(stderr, "error: %s\n", fault.c_str());
        return 1;
    }
    const int perPly = o.number("--per-ply", 20), skip = o.number("--skip", 0);
    const int depth = o.number("--depth", DEFAULT_DEPTH);
    const int exactEmpties = o.number("--exact-empties", 20);
    startEngine(o.text("--data", REVERSI_RESOURCES_DIR));
    std::ostringstream lines;
    for (int ply = a; ply <= b; ++ply) {
        for (const GamePosition& p : positionsAt(games, ply, skip, perPly)) {
            const int d = std::min(depth, MAX_PLY - ply);
            setEnginePosition(p);
            const Deepening full = deepen(p.side(), d, FULL_WIDTH);
            std::string exact = "-";
            if (p.empties() <= exactEmpties) {
                setEnginePosition(p);
                exact = std::to_string(solveExact(p.side()));
            }
            std::ostringstream line;
            line << ply << ' ' << exact;
            bool anyProven = false;
            for (int k = 1; k <= d; ++k) {
                line << ' ' << full.score[k];
                anyProven |= proven(full.score[k]);
            }
            if (anyProven) continue;  // finished games are not what the cuts estimate
            lines << line.str() << '\n';
            std::printf("pair %s\n", line.str().c_str());
            std::fflush(stdout);
        }
    }
    if (!replaceFileWhole(out, lines.str())) {
        std::fprintf(stderr, "error: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

int fitCommand(const Options& o) {
    const auto files = o.all("--pairs");
    const std::string out = o.text("--out");
    const double z = o.real("--z", 1.5);
    if (files.empty() || out.empty() || !o.ok()) {
        std::fprintf(stderr, "usage: train-cuts fit --pairs FILE... [--z Z] --out FILE\n");
        return 2;
    }
    std::vector<MeasuredPosition> measured;
    for (const std::string& f : files) {
        if (const std::string fault = readPairsFile(f, measured); !fault.empty()) {
            std::fprintf(stderr, "error: %s\n", fault.c_str());
            return 1;
        }
    }
    const CutFit fit = fitCutTables(measured, z);
    if (!writeSelectivitySource(out, fit, measured.size(), z)) {
        std::fprintf(stderr, "error: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("cuts positions=%zu midgame_groups=%d endgame_groups=%d z=%g out=%s\n",
                measured.size(), fit.midgameMeasured, fit.endgameMeasured, z, out.c_str());
    for (const std::string& line : fit.summary) std::printf("%s\n", line.c_str());
    return 0;
}

int agreeCommand(const Options& o) {
    std::vector<GameRecord> games;
    int a = 0, b = 0;
    if (!parseRange(o.text("--plies"), a, b)) {
        std::fprintf(stderr,
                     "usage: train-cuts agree --games FILE --plies A-B --positions N ...\n");
        return 2;
    }
    if (const std::string fault = readGamesFile(o.text("--games"), games); !fault.empty()) {
        std::fprintf(stderr, "error: %s\n", fault.c_str());
        return 1;
    }
    const int count = o.number("--positions", 20), skip = o.number("--skip", 0);
    startEngine(o.text("--data", REVERSI_RESOURCES_DIR));
    // Spread the positions over the plies: position i at ply a + i mod (b - a + 1).
    const int span = b - a + 1;
    for (int i = 0; i < count; ++i) {
        const int ply = a + (skip + i) % span;
        const auto found = positionsAt(games, ply, (skip + i) / span, 1);
        if (found.empty()) continue;
        const GamePosition& p = found.front();
        const int depth = std::min(12, MAX_PLY - ply);
        setEnginePosition(p);
        const Deepening full = deepen(p.side(), depth, FULL_WIDTH);
        setEnginePosition(p);
        const Deepening selective = deepen(p.side(), depth, ENGINE_SELECTIVE_FROM);
        std::ostringstream line;
        line << "agree ply=" << ply;
        for (int d : AGREE_DEPTHS) {
            if (d > depth) continue;
            std::uint64_t nf = 0, ns = 0;
            for (int k = 1; k <= d; ++k) nf += full.nodes[k], ns += selective.nodes[k];
            line << " same" << d << '=' << (full.move[d] == selective.move[d]) << " full_nodes" << d
                 << '=' << nf << " selective_nodes" << d << '=' << ns << " full_score" << d << '='
                 << full.score[d] << " selective_score" << d << '=' << selective.score[d];
        }
        std::printf("%s\n", line.str().c_str());
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const Options options(argc - 1, argv + 1);
    if (mode == "pairs") return pairsCommand(options);
    if (mode == "fit") return fitCommand(options);
    if (mode == "agree") return agreeCommand(options);
    std::fprintf(stderr, "usage: train-cuts pairs|fit|agree ...\n");
    return 2;
}
