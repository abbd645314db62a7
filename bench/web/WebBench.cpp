// The engine's speed where the browser runs it, with the same source natively for the ratio:
// FFO #20-#39 solved exactly, then the level-100 player's move times over whole games from
// random openings (in the browser a move a frame, with the longest frame), and in the
// browser the same games again with the search on its worker thread while the frames go on
// (the frame gaps while the computer thinks). Prints one "bench ..." line per figure; the
// browser's runner reads them from the page.
//   web_bench DATA_DIR FFO_FILE [GAMES [frames]]
// DATA_DIR holds title.ccz; FFO_FILE is fforum-20-39.obf; GAMES the level-100 games (4);
// "frames" skips the solves: only the games run.
#include <algorithm>
#include <chrono>
#include <cstdint>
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
constexpr int kDefaultGames = 4;
constexpr int kOpeningPlies = 8;
constexpr unsigned kOpeningSeed = 2026;
constexpr int kCells = 64;
constexpr int kScoreUnit = 128;  // reported scores are in 128ths of a disc
constexpr double kMsPerSecond = 1000.0;
constexpr double kLongGapMs = 50.0;  // a frame gap a player notices
constexpr std::uint64_t kDigestStart = 14695981039346656037ull;  // FNV-1a over the moves
constexpr std::uint64_t kDigestStep = 1099511628211ull;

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
    LevelGames(Engine& engine, int games) : engine_(engine), games_(games), rng_(kOpeningSeed) {}

    // Plays the next move; false once every game is over. Without the background search a
    // started move is ready at once, so the second stepBeside plays it.
    bool step() {
        bool thinking = false;
        if (!stepBeside(thinking)) return false;
        if (thinking) stepBeside(thinking);
        return true;
    }

    // One step of a move: starts it, or asks whether the started one is ready and plays it.
    // `thinking` says whether a search is running after it (with the background search, on
    // the worker thread).
    bool stepBeside(bool& thinking) {
        thinking = false;
        if (engine_.isComStarted()) {
            if (!engine_.isComReady()) {
                thinking = true;
                return true;
            }
            record(engine_.finishCom());
            times_.push_back(secondsSince(moveStart_));
            needGame_ = engine_.isGameOver();
            return true;
        }
        if (needGame_) {
            if (game_ == games_) return false;
            startGame();
        }
        const Color c = engine_.turnColor;
        if (!engine_.isCanPlay(c)) {
            engine_.pass();
            record(NO_MOVE);
            needGame_ = engine_.isGameOver();
            return true;
        }
        engine_.userColor = opponent(c);
        moveStart_ = Clock::now();
        engine_.startCom();
        thinking = true;
        return true;
    }

    std::uint64_t digest() const { return digest_; }

    void print() {
        std::sort(times_.begin(), times_.end());
        const double median = times_.empty() ? 0 : times_[times_.size() / 2];
        const double p95 = times_.empty() ? 0 : times_[times_.size() * 95 / 100];
        const double longest = times_.empty() ? 0 : times_.back();
        std::printf("bench level-100-move games=%d moves=%zu median=%.4f p95=%.4f max=%.4f\n",
                    games_, times_.size(), median, p95, longest);
        std::fflush(stdout);
    }

    double longestMove() const {
        return times_.empty() ? 0 : *std::max_element(times_.begin(), times_.end());
    }

  private:
    void record(int move) { digest_ = (digest_ ^ static_cast<std::uint64_t>(move + 1)) * kDigestStep; }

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
    int games_;
    std::mt19937 rng_;
    std::uint64_t digest_ = kDigestStart;
    Clock::time_point moveStart_{};
    std::vector<double> times_;
    int game_ = 0;
    bool needGame_ = true;
};

// Every run of the games starts from the same seeds, so that the runs play the same games.
void seedGames() {
    gameSearchContext().random.seed(FIXED_SEED);
    srand48(FIXED_SEED);
}

#ifdef __EMSCRIPTEN__
// In the browser: the move-a-frame games, then the same games with the search beside the
// frames; the gaps between frames measured.
struct FrameGaps {
    double lastMs = 0, longestMs = 0;
    int frames = 0, long_ = 0;

    // A frame began now; `counted` says whether its gap is one the figures take.
    void frame(bool counted) {
        const double now = emscripten_get_now();
        if (frames++ > 0 && counted) {
            longestMs = std::max(longestMs, now - lastMs);
            long_ += now - lastMs > kLongGapMs;
        }
        lastMs = now;
    }
};

struct FrameRun {
    LevelGames* here = nullptr;    // a move a frame on the page's thread
    LevelGames* beside = nullptr;  // the search on the worker thread
    bool ok = false;
    FrameGaps hereGaps, besideGaps;
    bool hereDone = false;
    int thinkingFrames = 0;
    bool wasThinking = false;
};

void finishRun(FrameRun& run) {
    emscripten_cancel_main_loop();
    run.here->print();
    std::printf("bench level-100-frames frames=%d longest_frame=%.4f over_50ms=%d "
                "longest_move=%.4f digest=%016llx\n",
                run.hereGaps.frames, run.hereGaps.longestMs / kMsPerSecond, run.hereGaps.long_,
                run.here->longestMove(), static_cast<unsigned long long>(run.here->digest()));
    std::printf("bench level-100-beside frames=%d thinking_frames=%d longest_frame=%.4f "
                "over_50ms=%d longest_move=%.4f digest=%016llx\n",
                run.besideGaps.frames, run.thinkingFrames, run.besideGaps.longestMs / kMsPerSecond,
                run.besideGaps.long_, run.beside->longestMove(),
                static_cast<unsigned long long>(run.beside->digest()));
    std::printf("bench done ok=%d\n", run.ok ? 1 : 0);
    std::fflush(stdout);
}

void frameStep(void* arg) {
    FrameRun& run = *static_cast<FrameRun*>(arg);
    if (!run.hereDone) {
        run.hereGaps.frame(true);
        if (run.here->step()) return;
        run.hereDone = true;
        seedGames();
        Engine::setBackgroundSearch(true);
    }
    // Only the gaps that end a frame begun while the computer thought count.
    run.besideGaps.frame(run.wasThinking);
    bool thinking = false;
    const bool more = run.beside->stepBeside(thinking);
    run.thinkingFrames += thinking;
    run.wasThinking = thinking;
    if (!more) finishRun(run);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fputs("usage: web_bench DATA_DIR FFO_FILE [GAMES [frames]]\n", stderr);
        return 2;
    }
    const int gameCount = argc > 3 ? std::atoi(argv[3]) : kDefaultGames;
    const bool framesOnly = argc > 4 && std::string(argv[4]) == "frames";
    if (gameCount < 1 || (argc > 4 && !framesOnly)) {
        std::fputs("usage: web_bench DATA_DIR FFO_FILE [GAMES [frames]]\n", stderr);
        return 2;
    }
    setAssetReader(directoryReader(argv[1]));
    Engine* engine = Engine::getInstance();
    if (computerPlayerStatus() != DataStatus::READY) {
        std::printf("error: the evaluation data in %s does not load\n", argv[1]);
        return 1;
    }
    gameSearchContext().random.seed(FIXED_SEED);
    const bool ok = framesOnly || solveSuite(*engine, argv[2]);
    seedGames();
    static LevelGames games(*engine, gameCount);
#ifdef __EMSCRIPTEN__
    static LevelGames besideGames(*engine, gameCount);
    static FrameRun run{
        .here = &games, .beside = &besideGames, .ok = ok, .hereGaps = {}, .besideGaps = {}};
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
