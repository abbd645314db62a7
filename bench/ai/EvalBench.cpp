// Figures of the computer player's data and evaluation: start-up cost, evaluations per
// second, transposition table throughput and the memory the tables hold.
//
//   ai_bench [RESOURCES_DIR]   (default: the source tree's Resources)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ai/CoefficientPool.h"
#include "ai/ComputerPlayer.h"
#include "ai/EvalStages.h"
#include "ai/Evaluation.h"
#include "ai/PackedData.h"
#include "ai/TranspositionTable.h"
#include "engine/Board.h"
#include "engine/RandomSource.h"

namespace {

using Clock = std::chrono::steady_clock;
// With an odd number of rounds the median is one measured value: index 15 / 2 = 7 of the sorted
// times.
constexpr int START_UP_ROUNDS = 15;
constexpr int POSITIONS = 4096;
constexpr int EVAL_ROUNDS = 200;
constexpr int TABLE_OPERATIONS = 1 << 22;
constexpr double MIB = 1024.0 * 1024.0;

// Wall-clock time of a single call, on a clock that does not jump when the system time is set.
double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Median of several rounds, in milliseconds.
double medianMs(int rounds, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) ms.push_back(1000 * secondsOf(work));
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The second field of statm is the resident size in pages, counted here as 4096 bytes each. Where
// the file does not exist the figure stays 0.
double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4096.0 / MIB;
}

// What setBoard puts back: the cells, the ply and the disc counts at that ply. The hash keys are
// not part of it.
struct Position {
    Color cells[MAILBOX_SIZE];
    int ply;
    int black, white;
};

// Plays random games from the opening and keeps the position after each move, so early and late
// plies are both represented. The generator's seed decides the whole set.
std::vector<Position> randomPositions(std::mt19937& rng) {
    std::vector<Position> positions;
    while (positions.size() < POSITIONS) {
        board.resetBoard();
        Color side = BLACK;
        // Two passes in a row end a game. The side changes in the loop header, so it also changes
        // when a pass takes the continue.
        for (int passes = 0; passes < 2 && board.ply < MAX_PLY; side = opponent(side)) {
            board.generateMoves(side);
            const int n = board.moveListLength[board.ply];
            if (n == 0) {
                ++passes;
                continue;
            }
            passes = 0;
            board.makeMove(side, board.moveList[board.ply][rng() % n], false);
            Position p;
            std::memcpy(p.cells, board.cells, sizeof p.cells);
            p.ply = board.ply;
            p.black = board.discCount[BLACK][board.ply];
            p.white = board.discCount[WHITE][board.ply];
            // A position at MAX_PLY is left out; evaluationFigures likewise prepares only the
            // plies below it.
            if (p.ply < MAX_PLY) positions.push_back(p);
        }
    }
    // The last game is played to its end and may overshoot, so the surplus is cut off.
    positions.resize(POSITIONS);
    return positions;
}

// Disc counts are restored for this ply alone, so moves made from here can be unmade but not the
// ones before. The hash keys keep their old values, which is why the walk in evaluationFigures
// uses the NoHash moves.
void setBoard(const Position& p) {
    std::memcpy(board.cells, p.cells, sizeof p.cells);
    board.ply = p.ply;
    board.discCount[BLACK][p.ply] = p.black;
    board.discCount[WHITE][p.ply] = p.white;
}

// Times each step of loading alone, then the whole. The order matters: reading fills file,
// decoding turns it into stream, and loading takes its coefficients from stream.
void startUpFigures(const std::string& resources, std::vector<std::uint8_t>& stream) {
    const AssetReader reader = directoryReader(resources);
    std::vector<std::uint8_t> file;
    const double readMs = medianMs(START_UP_ROUNDS, [&] { file = *reader(EVALUATION_ASSET); });
    const double decodeMs = medianMs(START_UP_ROUNDS, [&] { unpackDataFile(file, stream); });
    const double loadMs = medianMs(START_UP_ROUNDS, [&] { loadCoefficients(stream); });
    const double finalMs = medianMs(START_UP_ROUNDS, [] { buildFinalStage(); });
    // loadComputerPlayer is given no path, so the reader has to be installed before it is timed.
    setAssetReader(reader);
    const double wholeMs = medianMs(START_UP_ROUNDS, [] {
        RandomSource source;
        loadComputerPlayer(source);
    });
    std::printf("start-up (median of %d)\n", START_UP_ROUNDS);
    std::printf("  read %zu bytes            %8.2f ms\n", file.size(), readMs);
    std::printf("  decode to %zu bytes      %8.2f ms\n", stream.size(), decodeMs);
    std::printf("  load coefficients          %8.2f ms  (of which the ply-60 stage %.2f ms)\n", loadMs, finalMs);
    std::printf("  whole start-up hook        %8.2f ms  (read, decode, table, load; status: %s)\n", wholeMs,
                describeStatus(computerPlayerStatus()));
}

void evaluationFigures(const std::vector<Position>& positions) {
    // The first evaluation at every ply interpolates its record.
    releaseEvalRecords(MAX_PLY + 1);
    const double prepareMs = 1000 * secondsOf([] {
        for (int ply = 0; ply < MAX_PLY; ++ply) prepareStage(evaluationData().plyRecord[ply]);
    });
    // Results are added up here and tested at the end, so the compiler cannot drop the work being
    // timed as unused.
    long sink = 0;
    // The same loop without the evaluation; its time is subtracted below, leaving the evaluation
    // alone.
    const double copyOnly = secondsOf([&] {
        for (int r = 0; r < EVAL_ROUNDS; ++r) {
            for (const Position& p : positions) setBoard(p), sink += board.cells[45];
        }
    });
    const double withEval = secondsOf([&] {
        for (int r = 0; r < EVAL_ROUNDS; ++r) {
            // Odd rounds evaluate for White and even ones for Black, so each position is scored
            // 100 times for either side.
            for (const Position& p : positions) setBoard(p), sink += evaluatePosition(board, r & 1 ? WHITE : BLACK);
        }
    });
    long walked = 0;
    const double walk = secondsOf([&] {
        // A tenth of the rounds, 20, as a position here costs one evaluation for each of its
        // moves.
        for (int r = 0; r < EVAL_ROUNDS / 10; ++r) {
            for (const Position& p : positions) {
                setBoard(p);
                const Color side = p.ply % 2 == 0 ? BLACK : WHITE;
                board.generateMoves(side);
                // The list ends with NO_MOVE. The pointer stays good because nothing inside the
                // loop generates moves, and each unmake returns to the position the list belongs
                // to.
                for (const Square* m = board.moveList[board.ply]; *m != NO_MOVE; ++m) {
                    board.makeMoveNoHash(side, *m);
                    sink += evaluatePosition(board, opponent(side));
                    board.unmakeMoveNoHash(side, *m);
                    ++walked;
                }
            }
        }
    });
    // 200 rounds of 4096 positions make 819,200 evaluations. If the two loops differ by 0.08192 s,
    // the line below prints 100 ns and 10 M/s.
    const double evals = double(EVAL_ROUNDS) * positions.size();
    std::printf("evaluation\n");
    std::printf("  interpolate all plies      %8.2f ms  (%d records)\n", prepareMs, evaluationData().pool.slotsInUse());
    std::printf("  evaluatePosition           %8.1f ns  %6.2f M/s  (positions of all plies; board copy of %.1f ns taken off)\n",
                1e9 * (withEval - copyOnly) / evals, evals / (withEval - copyOnly) / 1e6, 1e9 * copyOnly / evals);
    std::printf("  make, evaluate, unmake     %8.1f ns  %6.2f M/s  (every move of each position)\n",
                1e9 * walk / walked, walked / walk / 1e6);
    if (sink == 42) std::printf(" ");
}

// Stores and probes in turn, using random keys from a fixed seed. There are 524,288 key words, so
// 262,144 pairs, and the 2,097,152 store-and-probe rounds go through them eight times.
void tableFigures() {
    std::mt19937 rng(3);
    std::vector<std::uint32_t> keys(2 * TABLE_OPERATIONS / 16);
    for (auto& k : keys) k = rng();
    long found = 0;
    const double t = secondsOf([&] {
        for (int i = 0; i < TABLE_OPERATIONS; ++i) {
            // Halving i gives a store and the probe after it the same pair: i = 6 stores under
            // keys 6 and 7, and i = 7 looks them up.
            const std::size_t k = 2 * (std::size_t(i / 2) % (keys.size() / 2));  // probe what was stored
            board.hashA = keys[k];
            board.hashB = keys[k + 1];
            if (i & 1) {
                found += sharedTable().probe(board, MIDGAME_SEARCH).found;
            } else {
                sharedTable().store(board, MIDGAME_SEARCH, i, A1, MIDGAME_ENTRY | EXACT_SCORE, i % 20, 0);
            }
        }
    });
    std::printf("transposition table\n");
    // Only half the operations are probes, hence 200 rather than 100 for the percentage: 2,097,152
    // found of 4,194,304 operations is 100%.
    std::printf("  probe or store             %8.1f ns  (%zu entries, %.0f%% of probes found)\n",
                1e9 * t / TABLE_OPERATIONS, sharedTable().entryCount(),
                200.0 * found / TABLE_OPERATIONS);
}

}  // namespace

// The memory readings fix the order: one before anything is loaded, one after start-up but before
// the positions are built, and one at the end.
int main(int argc, char** argv) {
    const std::string resources = argc > 1 ? argv[1] : REVERSI_RESOURCES_DIR;
    RandomSource random;
    random.seed(1);
    board.generateHashKeys(random);
    const double rssBefore = residentMiB();

    std::vector<std::uint8_t> stream;
    startUpFigures(resources, stream);
    // The figures below need the evaluation data, so the run stops here if it did not load; the
    // start-up table has already printed the status.
    if (computerPlayerStatus() != DataStatus::READY) return 1;
    stream = {};
    const double rssAfterStart = residentMiB();

    std::mt19937 rng(7);
    const std::vector<Position> positions = randomPositions(rng);
    evaluationFigures(positions);
    tableFigures();

    const double blocks = evaluationData().pool.slotsEverUsed() * double(BLOCK_BYTES) / MIB;
    std::printf("memory\n");
    std::printf("  coefficient blocks         %8.2f MiB (%d blocks of %zu bytes, room for %d)\n", blocks,
                evaluationData().pool.slotsEverUsed(), BLOCK_BYTES, evaluationData().pool.capacity());
    std::printf("  transposition table        %8.2f MiB\n",
                sharedTable().entryCount() * sizeof(TransEntry) / MIB);
    // The last reading is taken while printing, after the evaluation and table runs, so it
    // includes the positions as well.
    std::printf("  resident: %.1f MiB before start-up, %.1f after, %.1f with every ply prepared\n", rssBefore,
                rssAfterStart, residentMiB());
    return 0;
}
