/*
 * Drives the engine's one process-wide board and search context for the training tools.
 * startEngine must succeed first; setEnginePosition then puts a position on the global board, and
 * deepen and solveExact work from whatever stands there. deepen searches the context's own copy of
 * that board and fills its results by depth, while solveExact goes through the engine's root
 * driver, computeMove. solvePlan ties these together by setting one position up and then playing
 * the recorded moves, solving before each. A load failure, an inexact solve or a board that
 * differs from the plan ends the process.
 */
#include "EngineSession.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "FileBytes.h"
#include "ai/ComputerPlayer.h"
#include "ai/EvalStages.h"
#include "ai/Evaluation.h"
#include "ai/MidgameSearch.h"
#include "ai/MoveOrder.h"
#include "ai/RootSearch.h"
#include "ai/Scores.h"
#include "ai/SearchContext.h"
#include "ai/SearchState.h"
#include "ai/TranspositionTable.h"
#include "engine/Bitboard.h"
#include "engine/Board.h"

namespace train {

namespace {

constexpr int SOLVE_ANYTHING = 64;  // exact and WLD limits that cover every position
constexpr int PREPARING_DEPTH = 2;  // the shortest mid-game search before a solve

}  // namespace

Engine* startEngine(const std::string& dataDir) {
    // The tools' own reader: the data file opened without blocking, a regular file within its
    // limit, and a file that cannot be read says why.
    static std::string readError;
    // The reader outlives this call, so it holds its own copy of dataDir and writes to a static
    // readError. It must be set before getInstance, because creating the engine loads the data.
    setAssetReader([dataDir](const std::string& name) {
        FileBytes file = readFileBytes(dataDir + "/" + name, MAX_DATA_FILE_BYTES);
        readError = file.error;
        return std::move(file.bytes);
    });
    Engine* engine = Engine::getInstance();
    // An engine made before the reader was set (tests) loads its data now.
    if (computerPlayerStatus() != DataStatus::READY) loadComputerPlayer(gameSearchContext().random);
    if (computerPlayerStatus() != DataStatus::READY) {
        // readError describes the latest read alone. It is empty when the file was read but its
        // content was rejected, and then the engine's status gives the reason.
        if (!readError.empty()) {
            std::fprintf(stderr, "error: evaluation data: %s\n", readError.c_str());
        } else {
            std::fprintf(stderr, "error: evaluation data in %s: %s\n", dataDir.c_str(),
                         describeStatus(computerPlayerStatus()));
        }
        std::exit(1);
    }
    setNoise(gameSearchContext(), false);
    return engine;
}

void setEnginePosition(const GamePosition& p) {
    Color cells[BOARD_SQUARES];
    p.toCells(cells);
    Engine::getInstance()->setPosition(cells, p.side());
}

GamePosition enginePosition(Color side) {
    Color cells[BOARD_SQUARES];
    for (int i = 0; i < BOARD_SQUARES; ++i) cells[i] = board.cells[bitSquare(i)];
    return GamePosition::fromCells(cells, side);
}

int engineEvaluation(const GamePosition& p) {
    // The evaluated position stays on the global board and replaces any game there, so
    // setEnginePosition has to come before the next search or solve.
    for (int i = 0; i < BOARD_SQUARES; ++i) board.cells[bitSquare(i)] = p.cell(bitSquare(i));
    board.ply = p.ply();
    board.discCount[BLACK][board.ply] = p.count(BLACK);
    board.discCount[WHITE][board.ply] = p.count(WHITE);
    return evaluatePosition(board, p.side());
}

Deepening deepen(Color side, int maxDepth, int selectiveFrom) {
    Deepening out;
    // One extra entry lets depth serve directly as the index.
    out.score.assign(maxDepth + 1, 0);
    out.move.assign(maxDepth + 1, NO_MOVE);
    out.nodes.assign(maxDepth + 1, 0);
    // The root driver's preparation (computeMove), without book, noise or history.
    SearchContext& context = gameSearchContext();
    BoardState& searched = context.board;
    searched.copyPosition(board);
    // Read after the copy, since it picks the move scores and evaluation records to reset.
    const int ply = searched.ply;
    searched.recordDiscCounts();
    searched.generateMoves(side);
    searched.computeHash(side);
    std::fill(std::begin(context.state.rootNoise), std::end(context.state.rootNoise), 0);
    std::fill(std::begin(context.state.moveScore[ply]), std::end(context.state.moveScore[ply]), 0);
    releaseEvalRecords(ply);
    for (int d = 1; d <= maxDepth; ++d) {
        context.midgameTable = {.probing = true, .storing = true};
        searched.recordDiscCounts();
        // Depth d looks d plies ahead: from ply 20, depth 3 takes the order for ply 23. Callers
        // keep ply + maxDepth within the game, as train-cuts does by capping the depth at MAX_PLY
        // - ply.
        inheritMoveOrder(context, ply + d);
        // The node counter runs on across depths, so each depth's own count is a difference.
        const std::uint64_t before = context.state.nodes;
        out.score[d] = searchMidgameRoot(context, 0, d, side, -SCORE_INFINITE, SCORE_INFINITE,
                                         {.useTable = true, .selective = d >= selectiveFrom});
        out.nodes[d] = context.state.nodes - before;
        out.move[d] =
            context.state.variationLength[0] > 0 ? context.state.variation[0][0] : NO_MOVE;
    }
    return out;
}

int solveExact(Color side) {
    SearchReport report{};
    computeMove(gameSearchContext(), board, side, {.keepHistory = false, .useBook = false},
                PREPARING_DEPTH, SOLVE_ANYTHING, SOLVE_ANYTHING, &report);
    // Dividing any other kind of result by DISC_SCORE would pass an estimate off as a margin.
    if (report.type != REPORT_EXACT) {
        std::fprintf(stderr, "error: the solver reported type %d, not an exact result\n",
                     report.type);
        std::exit(1);
    }
    return report.score / DISC_SCORE;
}

std::vector<int> solvePlan(const LabelPlan& plan) {
    std::vector<int> scores;
    if (plan.firstSolved < 0) return scores;
    Engine* engine = Engine::getInstance();
    // Set up just once, because doing so empties the table that later solves reuse. Result k
    // belongs to position firstSolved + k.
    setEnginePosition(plan.positions[plan.firstSolved].position);
    for (std::size_t i = plan.firstSolved; i < plan.positions.size(); ++i) {
        const GameMove& g = plan.positions[i];
        // Recorded positions leave passes out, so a differing side to move means one must be
        // played before the boards are compared.
        if (engine->turnColor != g.position.side()) engine->pass();
        if (!(enginePosition(g.position.side()) == g.position)) {
            std::fprintf(stderr, "error: the engine's board left the game at move %zu\n", i);
            std::exit(1);
        }
        scores.push_back(solveExact(g.position.side()));
        engine->playUser(squareColumn(g.move), squareRow(g.move));
    }
    return scores;
}

}  // namespace train
