// The engine's speed where the browser runs it, with the same source natively for the ratio:
// FFO #20-#39 solved exactly, then the level-100 player's move times over whole games from
// random openings (in the browser a move a frame, with the longest frame). Prints one
// "bench ..." line per figure; the browser's runner reads them from the page.
//   web_bench DATA_DIR FFO_FILE
// DATA_DIR holds title.ccz; FFO_FILE is fforum-20-39.obf.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ComputerPlayer.h"
#include "ai/EndgameSolver.h"
#include "ai/SearchContext.h"
#include "ai/SearchState.h"
#include "engine/Board.h"
#include "engine/Engine.h"
#include "engine/Notation.h"
#include "engine/RandomSource.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevel = 100;
constexpr int kGames = 4;
constexpr int kOpeningPlies = 8;
constexpr unsigned kOpeningSeed = 2026;
constexpr int kCells = 64;
constexpr int kScoreUnit = 128;  // reported scores are in 128ths of a disc
constexpr double kMsPerSecond = 1000.0;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Position {
    Color cells[kCells];
    Color side;
    int score;
};

// One line of an .obf suite: a position in the board's notation, then "; MOVE:+SCORE; ...".
bool parseLine(const std::string& line, Position& p) {
    std::size_t used = 0;
    const std::optional<notation::PositionText> position = notation::readPosition(line, used);
    if (!position) return false;
    std::copy(position->cells.begin(), position->cells.end(), p.cells);
    p.side = position->side;
    const std::size_t colon = line.find(':', used);
    p.score = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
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
        const auto context = std::make_unique<SearchContext>();  // the solve's own
        const auto start = Clock::now();
        context->board.copyPosition(board);
        solveEndgame(*context, p.side, false);
        const double took = secondsSince(start);
        seconds += took;
        longest = std::max(longest, took);
        nodes += context->state.nodes;
        ++solved;
        wrong += context->state.report.score != p.score * kScoreUnit;
    }
    std::printf("bench ffo-20-39 positions=%d wrong=%d nodes=%llu seconds=%.3f longest=%.3f\n",
                solved, wrong, nodes, seconds, longest);
    std::fflush(stdout);
    return solved > 0 && wrong == 0;
}

// Level 100 against itself over whole games from random openings, one move per step: the
// browser runs a step a frame, so the longest gap between frames is the longest the page
// stands still while the computer thinks.
class LevelGames {
  public:
    explicit LevelGames(Engine& engine) : engine_(engine), rng_(kOpeningSeed) {}

    // Plays the next move; false once every game is over.
    bool step() {
        if (needGame_) {
            if (game_ == kGames) return false;
            startGame();
        }
        const Color c = engine_.turnColor;
        if (!engine_.isCanPlay(c)) {
            engine_.pass();
        } else {
            engine_.userColor = opponent(c);
            const auto start = Clock::now();
            engine_.playCom();
            times_.push_back(secondsSince(start));
        }
        needGame_ = engine_.isGameOver();
        return true;
    }

    void print() {
        std::sort(times_.begin(), times_.end());
        const double median = times_.empty() ? 0 : times_[times_.size() / 2];
        const double p95 = times_.empty() ? 0 : times_[times_.size() * 95 / 100];
        const double longest = times_.empty() ? 0 : times_.back();
        std::printf("bench level-100-move games=%d moves=%zu median=%.4f p95=%.4f max=%.4f\n",
                    kGames, times_.size(), median, p95, longest);
        std::fflush(stdout);
    }

    double longestMove() const {
        return times_.empty() ? 0 : *std::max_element(times_.begin(), times_.end());
    }

  private:
    void startGame() {
        ++game_;
        needGame_ = false;
        engine_.newGame();
        engine_.setLevel(BLACK, kLevel);
        engine_.setLevel(WHITE, kLevel);
        for (int ply = 0; ply < kOpeningPlies && !engine_.isGameOver(); ++ply) {
            const Color c = engine_.turnColor;
            if (!engine_.isCanPlay(c)) {
                engine_.pass();
                continue;
            }
            board.generateMoves(c);
            const Square s = board.moveList[board.ply][rng_() % board.moveListLength[board.ply]];
            engine_.playUser(squareColumn(s), squareRow(s));
        }
    }

    Engine& engine_;
    std::mt19937 rng_;
    std::vector<double> times_;
    int game_ = 0;
    bool needGame_ = true;
};

#ifdef __EMSCRIPTEN__
// In the browser: a move a frame, the gaps between frames measured.
struct FrameRun {
    LevelGames* games = nullptr;
    bool ok = false;
    double lastMs = 0, longestGapMs = 0;
    int frames = 0;
};

void frameStep(void* arg) {
    FrameRun& run = *static_cast<FrameRun*>(arg);
    const double now = emscripten_get_now();
    if (run.frames++ > 0) run.longestGapMs = std::max(run.longestGapMs, now - run.lastMs);
    run.lastMs = now;
    if (run.games->step()) return;
    emscripten_cancel_main_loop();
    run.games->print();
    std::printf("bench level-100-frames frames=%d longest_frame=%.4f longest_move=%.4f\n",
                run.frames, run.longestGapMs / kMsPerSecond, run.games->longestMove());
    std::printf("bench done ok=%d\n", run.ok ? 1 : 0);
    std::fflush(stdout);
}
#endif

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
    gameSearchContext().random.seed(FIXED_SEED);
    const bool ok = solveSuite(*engine, argv[2]);
    static LevelGames games(*engine);
#ifdef __EMSCRIPTEN__
    static FrameRun run{&games, ok};
    emscripten_set_main_loop_arg(frameStep, &run, 0, 0);
    return 0;
#else
    while (games.step()) {
    }
    games.print();
    std::printf("bench done ok=%d\n", ok ? 1 : 0);
    return ok ? 0 : 1;
#endif
}
