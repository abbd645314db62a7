/*
 * Answers questions about a position by searching it on the engine's board and turning what the
 * search left behind into MoveAnswers. A request sets up the board, runs a search by limits or by
 * time, and then reads the report, variation and node count from the one game context. Board and
 * context are shared by all requests, so results must be copied out before the next search, and
 * two requests must not overlap.
 */
#include "EngineSearch.h"

#include <algorithm>
#include <chrono>

#include "ai/RootSearch.h"
#include "ai/Scores.h"
#include "ai/SearchContext.h"
#include "ai/SearchState.h"
#include "engine/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;

// Other report types carry no usable score, yet answerOf copies the number anyway: check hasScore
// before reading the score.
bool hasScore(const SearchReport& r) {
    return r.type == REPORT_MIDGAME || r.type == REPORT_EXACT || r.type == REPORT_WLD ||
           r.type == REPORT_SELECTIVE;
}

void placeOnBoard(Engine& engine, const GamePosition& p) {
    Color cells[BOARD_SQUARES];
    p.toCells(cells);
    engine.setPosition(cells, p.side());
}

MoveAnswer answerOf(const GamePosition& p, Square move, const SearchReport& r, const int* pv,
                    int pvLength) {
    MoveAnswer a;
    a.move = move;
    a.hasScore = hasScore(r);
    a.score = r.score;
    a.depth = r.depth;
    a.fromBook = r.fromBook != 0;
    a.exact = r.type == REPORT_EXACT || r.type == REPORT_WLD;
    a.variation = legalVariation(p, pv, pvLength);
    // Keeps the rule that a variation starts with the answered move. If the search left none, or
    // one for another move, the move alone stands in for it.
    if (a.variation.empty() || a.variation.front() != move) a.variation = {move};
    return a;
}

}  // namespace

// Searches the global board, so the position must have been placed there first. The noise setting
// is put back as it was found, so that the levels play as before.
Square timedMove(SearchContext& context, Color side, double seconds, int maxDepth) {
    const bool noise = context.root.noiseOn;
    setNoise(context, false);
    const Square move = computeTimedMove(
        context, board, side, {.keepHistory = true, .useBook = false}, seconds, maxDepth, nullptr);
    setNoise(context, noise);
    return move;
}

namespace {

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

double scoreInDiscs(int score) {
    return static_cast<double>(score) / DISC_SCORE;
}

std::vector<Square> legalVariation(const GamePosition& start, const int* squares, int count) {
    std::vector<Square> out;
    GamePosition p = start;
    for (int i = 0; i < count && i < MAX_VARIATION; ++i) {
        // The squares come without passes, so a square that does not fit a side that must pass is
        // tried again for the opponent: the output then holds NO_MOVE followed by that square.
        if (!p.isLegal(squares[i]) && p.mustPass()) {
            p.pass();
            out.push_back(NO_MOVE);
        }
        // If the square is illegal even after an inserted pass, that pass is left at the end of
        // the list, and the loop below removes it.
        if (!p.play(squares[i])) break;
        out.push_back(squares[i]);
    }
    while (!out.empty() && out.back() == NO_MOVE) out.pop_back();
    return out;
}

MoveAnswer chooseMove(Engine& engine, const GamePosition& p, const SearchLimits& limits,
                      SearchCost* cost) {
    // Returns before the board or `cost` is touched, so the caller's cost keeps its old value.
    if (!p.hasFilledCentre() || p.legalMoves() == 0) return {};
    placeOnBoard(engine, p);
    engine.userColor = opponent(p.side());
    engine.setLevel(p.side(), limits.level);
    // Clears what the last search left, since a move played without a search would otherwise be
    // answered with the old report, variation and node count.
    gameSearchContext().state.lastReport = EMPTY_REPORT;
    gameSearchContext().state.variationLength[0] = 0;
    gameSearchContext().state.nodes = 0;
    const auto start = Clock::now();
    // With a budget: the best move found within it, without noise or book.
    const Square move = limits.seconds > 0 ? timedMove(gameSearchContext(), p.side(),
                                                       limits.seconds, MAX_TIMED_DEPTH)
                                           : engine.playCom();
    if (cost) *cost = {gameSearchContext().state.nodes, secondsSince(start)};
    return answerOf(p, move, gameSearchContext().state.lastReport,
                    gameSearchContext().state.variation[0],
                    gameSearchContext().state.variationLength[0]);
}

std::vector<MoveAnswer> rankAllMoves(Engine& engine, const GamePosition& p,
                                     const SearchLimits& limits, SearchCost* cost) {
    std::vector<MoveAnswer> ranked;
    if (!p.hasFilledCentre() || p.legalMoves() == 0) return ranked;
    placeOnBoard(engine, p);
    const auto start = Clock::now();
    if (limits.seconds > 0) {
        rankMovesTimed(gameSearchContext(), board, p.side(), limits.seconds);
    } else {
        rankMoves(gameSearchContext(), board, p.side(), limits.midgameDepth, limits.exactEmpties,
                  limits.wldEmpties);
    }
    if (cost) *cost = {gameSearchContext().state.nodes, secondsSince(start)};
    // The answers keep the order of the context's candidate list, which the ranking has just
    // filled.
    for (int i = 0; i < candidateCount(gameSearchContext()); ++i) {
        const Candidate c = getCandidate(gameSearchContext(), i);
        // Its depth is replaced below: a proven result at 12 empties gets 12, and a report of 5
        // plies after the move becomes 6.
        MoveAnswer a = answerOf(p, c.move, c.report, c.variation, c.variationLength);
        // A candidate's report is of the search after its move: one ply more from here.
        a.depth = a.exact                                           ? p.empties()
                  : limits.seconds <= 0 && limits.midgameDepth <= 1 ? 1
                                                                    : c.report.depth + 1;
        ranked.push_back(std::move(a));
    }
    return ranked;
}
