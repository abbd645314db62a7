/*
 * Plays seeded random openings on the engine's shared board, keeps those that end with a move to
 * play, and searches each to total its time, nodes and a digest of the results. Both functions
 * overwrite whatever game the engine holds.
 */
#include "MidgameBench.h"

#include <chrono>
#include <random>

#include "ai/RootSearch.h"
#include "ai/SearchContext.h"
#include "ai/SearchState.h"
#include "engine/Board.h"
#include "engine/Engine.h"

namespace {

constexpr unsigned OPENING_SEED = 2026;
constexpr int FEWEST_PLIES = 16, PLY_SPREAD = 16;
constexpr std::uint64_t DIGEST_MULTIPLIER = 1099511628211ull;

}  // namespace

std::vector<Position> midgameBenchPositions(Engine& engine) {
    std::vector<Position> positions;
    std::mt19937 rng(OPENING_SEED);
    while (static_cast<int>(positions.size()) < MIDGAME_BENCH_POSITIONS) {
        engine.newGame();
        // The generator's raw output is fixed by the standard, while library distributions may
        // differ, hence the remainder. A draw of 37 gives 16 + 5 = 21 plies.
        const int plies = FEWEST_PLIES + static_cast<int>(rng() % PLY_SPREAD);
        while (!engine.isGameOver() && board.ply < plies) {
            const Color c = engine.turnColor;
            if (!engine.isCanPlay(c)) {
                engine.pass();
                continue;
            }
            board.generateMoves(c);
            // The list must not be empty, or the remainder would divide by zero; a side without a
            // move has passed above.
            const Square s = board.moveList[board.ply][rng() % board.moveListLength[board.ply]];
            engine.playUser(squareColumn(s), squareRow(s));
        }
        // A rejected opening does not reset the generator, so the next try plays other moves.
        if (engine.isGameOver() || !engine.isCanPlay(engine.turnColor)) continue;
        Position p{};
        // Row by row: i = 19 is column 3, row 2.
        for (int i = 0; i < 64; ++i) p.cells[i] = board.cells[toSquare(i % 8, i / 8)];
        p.side = engine.turnColor;
        positions.push_back(p);
    }
    return positions;
}

MidgameFigures searchMidgameBench(Engine& engine, const std::vector<Position>& positions,
                                  int depth) {
    MidgameFigures f;
    setNoise(gameSearchContext(), false);  // figures that repeat from run to run
    for (const Position& p : positions) {
        engine.setPosition(p.cells, p.side);
        // Started after the position is set up, so only the search is timed.
        const auto start = std::chrono::steady_clock::now();
        const Square move =
            computeMove(gameSearchContext(), board, p.side, {.keepHistory = true, .useBook = false}, depth, 0, 0, nullptr);
        f.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Multiplying before adding makes the order of moves and scores count. The unsigned sum
        // wraps on overflow, and negative scores convert modulo 2^64.
        f.digest = f.digest * DIGEST_MULTIPLIER + static_cast<std::uint64_t>(move);
        f.digest = f.digest * DIGEST_MULTIPLIER +
                   static_cast<std::uint64_t>(gameSearchContext().state.report.score);
        f.nodes += gameSearchContext().state.nodes;
    }
    // Turns noise on rather than restoring an earlier setting.
    setNoise(gameSearchContext(), true);
    return f;
}
