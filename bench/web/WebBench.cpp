// The engine's speed where the browser runs it, with the same source natively for the ratio:
// FFO #20-#39 solved exactly, then the level-100 player's move times over whole games from
// random openings. Prints one "bench ..." line per figure; the browser's runner reads them
// from the page.
//   web_bench DATA_DIR FFO_FILE
// DATA_DIR holds title.ccz; FFO_FILE is fforum-20-39.obf.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ComputerPlayer.h"
#include "ai/EndgameSolver.h"
#include "ai/SearchState.h"
#include "engine/Board.h"
#include "engine/Engine.h"
#include "engine/RandomSource.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevel = 100;
constexpr int kGames = 4;
constexpr int kOpeningPlies = 8;
constexpr unsigned kOpeningSeed = 2026;
constexpr int kCells = 64;
constexpr int kScoreUnit = 128;  // reported scores are in 128ths of a disc

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Position {
    Color cells[kCells];
    Color side;
    int score;
};

// One line of an .obf suite: 64 cells (X, O, -), the side to move, then "; MOVE:+SCORE; ...".
bool parseLine(const std::string& line, Position& p) {
    if (line.size() < kCells + 2) return false;
    for (int i = 0; i < kCells; ++i)
        p.cells[i] = line[i] == 'X' ? BLACK : line[i] == 'O' ? WHITE : EMPTY;
    p.side = line[kCells + 1] == 'X' ? BLACK : WHITE;
    size_t colon = line.find(':', kCells + 2);
    p.score = colon == std::string::npos ? 0 : std::stoi(line.substr(colon + 1));
    return true;
}

bool solveSuite(Engine& engine, const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::printf("error: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    int solved = 0, wrong = 0;
    unsigned long long nodes = 0;
    double seconds = 0, longest = 0;
    while (std::getline(in, line)) {
        Position p{};
        if (!parseLine(line, p)) continue;
        engine.setPosition(p.cells, p.side);
        searchState.nodes = 0;
        const auto start = Clock::now();
        solveEndgame(p.side, false);
        const double took = secondsSince(start);
        seconds += took;
        longest = std::max(longest, took);
        nodes += searchState.nodes;
        ++solved;
        wrong += searchState.report.score != p.score * kScoreUnit;
    }
    std::printf("bench ffo-20-39 positions=%d wrong=%d nodes=%llu seconds=%.3f longest=%.3f\n",
                solved, wrong, nodes, seconds, longest);
    std::fflush(stdout);
    return solved > 0 && wrong == 0;
}

void moveTimes(Engine& engine) {
    std::mt19937 rng(kOpeningSeed);
    std::vector<double> times;
    for (int g = 0; g < kGames; ++g) {
        engine.newGame();
        engine.setLevel(BLACK, kLevel);
        engine.setLevel(WHITE, kLevel);
        for (int ply = 0; ply < kOpeningPlies && !engine.isGameOver(); ++ply) {
            const Color c = engine.turnColor;
            if (!engine.isCanPlay(c)) {
                engine.pass();
                continue;
            }
            generateMoves(c);
            const Square s = board.moveList[board.ply][rng() % board.moveListLength[board.ply]];
            engine.playUser(squareColumn(s), squareRow(s));
        }
        while (!engine.isGameOver()) {
            const Color c = engine.turnColor;
            if (!engine.isCanPlay(c)) {
                engine.pass();
                continue;
            }
            engine.userColor = opponent(c);
            const auto start = Clock::now();
            engine.playCom();
            times.push_back(secondsSince(start));
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    const double p95 = times.empty() ? 0 : times[times.size() * 95 / 100];
    const double longest = times.empty() ? 0 : times.back();
    std::printf("bench level-100-move games=%d moves=%zu median=%.4f p95=%.4f max=%.4f\n", kGames,
                times.size(), median, p95, longest);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: web_bench DATA_DIR FFO_FILE\n", stderr);
        return 2;
    }
    setAssetReader(directoryReader(argv[1]));
    Engine* engine = Engine::getInstance();
    if (computerPlayerStatus() != DataStatus::READY) {
        std::printf("error: the evaluation data in %s does not load\n", argv[1]);
        return 1;
    }
    seedRandom(FIXED_SEED);
    const bool ok = solveSuite(*engine, argv[2]);
    moveTimes(*engine);
    std::printf("bench done ok=%d\n", ok ? 1 : 0);
    return ok ? 0 : 1;
}
