/*
 * Chooses a move for one side or ranks its moves, by driving the opening book, the mid-game search
 * and the endgame solver over the single board in the SearchContext. A move search tries the book,
 * then deepens the mid-game search step by step, and lets a solve replace that answer once few
 * enough squares are empty. A ranking plays each candidate on the same board, runs a smaller move
 * search for the reply, takes the move back and re-sorts. Board, report, variation, noise and
 * salts are shared state, so each entry point first copies the position in, and each makeMove is
 * paired with an unmakeMove. The timed versions arm a deadline and fall back on the last finished
 * iteration when it expires.
 */
#include "ai/RootSearch.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "ai/EndgameSolver.h"
#include "ai/EvalStages.h"
#include "ai/Evaluation.h"
#include "ai/MidgameSearch.h"
#include "ai/OpeningBook.h"
#include "ai/Scores.h"
#include "ai/SearchContext.h"
#include "ai/SearchDeadline.h"
#include "ai/SearchState.h"
#include "ai/TranspositionTable.h"
#include "engine/Board.h"
#include "engine/RandomSource.h"

namespace {

constexpr int BOARD_DISCS = 64;
constexpr int ENDGAME_MIDGAME_PLY_LIMIT = 48;  // the mid-game search only prepares a solve
constexpr int ENDGAME_MIDGAME_MAX_DEPTH = 18;
constexpr int ENDGAME_MIDGAME_MIN_DEPTH = 2;
constexpr int LAST_HORIZON_PLY = 61;
constexpr int QUICK_ORDER_EMPTIES = 12;  // below: order by static evaluation
constexpr int QUICK_DEPTH_SHALLOW = 4, QUICK_DEPTH_DEEP = 6, QUICK_DEEP_FROM = 16;
constexpr int EXACT_START_FROM = 12, WLD_START_FROM = 14;
constexpr int EXACT_START = 6, WLD_START = 8;
constexpr int DEEP_ENDGAME_ABOVE = 16, SOLVER_REACH = 12;
// A depth target of 9 or less is searched at once; a larger one is approached in steps of two from
// 4 or 5.
constexpr int MIDGAME_START = 4, MIDGAME_START_ABOVE = 9;
// Once the empties are within the margin of the depth just reached, the solve takes over. With 20
// empties that is from depth 11 for win/loss/draw and from depth 13 for the exact score.
constexpr int WLD_JUMP_MARGIN = 9, EXACT_JUMP_MARGIN = 7;
constexpr int PROVEN_WIN_BONUS = 100000;
constexpr int TIMED_RANKING_START = 2;  // its sub-searches are one ply deep: they always finish

// Declared ahead because searchAfterMove and quickScore call it. Unlike computeMove it copies no
// position: it works at the current ply of the context's board.
Square searchMove(SearchContext& context, Color c, MoveOptions options, int midgameDepth,
                  int exactEmpties, int wldEmpties, SearchReport* out);

int empties(const BoardState& board) {
    return BOARD_DISCS - board.countDiscs(BLACK) - board.countDiscs(WHITE);
}

// With amplitude a the values run from -(a / 2) to a - 1 - a / 2: 10 gives -5..4, 5 gives -2..2.
// The test for 0 also keeps the modulo from dividing by zero. No random number is drawn while
// noise is off.
void fillNoise(SearchContext& context) {
    const RootState& root = context.root;
    const int a = root.noiseAmplitude;
    for (int& n : context.state.rootNoise) {
        n = root.noiseOn && a != 0
                ? static_cast<int>(context.random.next() % static_cast<unsigned>(a)) - a / 2
                : 0;
    }
}

// Overwrites the move list of the current ply, so after a call for one colour the list holds that
// colour's moves. searchMove generates its own list again before using it.
bool hasMove(BoardState& board, Color c) {
    board.generateMoves(c);
    return board.moveListLength[board.ply] > 0;
}

// The finished game's margin from c's viewpoint.
int finishedMargin(const BoardState& board, Color c) {
    const int own = board.countDiscs(c), opp = board.countDiscs(opponent(c));
    return finalMargin(own - opp, BOARD_DISCS - own - opp);
}

// The position after c's move, searched for whoever moves next, as a report for c.
SearchReport searchAfterMove(SearchContext& context, Color c, int depth, int exactLimit,
                             int wldLimit, int* variation, int& variationLength) {
    BoardState& board = context.board;
    const Color other = opponent(c);
    variationLength = 0;
    // At this depth the limits are ignored: the reply is judged by static evaluation alone, with
    // no variation and one node counted.
    if (depth <= 1) {
        return {REPORT_MIDGAME, RESULT_UNKNOWN, -evaluateLeaf(board, other), 0.0, 1, 0};
    }
    SearchReport r{};
    // The limits drop by one along with the empties, so the test in searchMove comes out as it
    // would have before the move: 14 empties against a limit of 14 becomes 13 against 13.
    if (hasMove(board, other)) {
        searchMove(context, other, SUB_SEARCH, depth - 1, exactLimit - 1, wldLimit - 1, &r);
        // The opponent's report is turned round to c's viewpoint. In the next branch the opponent
        // has to pass and c itself is searched, so that report already has the right sign.
        r = negatedReport(r);
    } else if (hasMove(board, c)) {
        searchMove(context, c, SUB_SEARCH, depth - 1, exactLimit - 1, wldLimit - 1, &r);
    } else {
        const int m = finishedMargin(board, c);
        return {REPORT_EXACT,
                m > 0 ? RESULT_WIN : m < 0 ? RESULT_LOSS : RESULT_DRAW,
                DISC_SCORE * m,
                1.0,
                0,
                0};
    }
    // The line is cut one short of MAX_VARIATION because the callers put the candidate's own move
    // in front of it.
    variationLength = std::min(context.state.variationLength[0], MAX_VARIATION - 1);
    std::copy_n(context.state.variation[0], variationLength, variation);
    return r;
}

// Puts a proven win ahead of mid-game estimates: a solved score of 200 sorts as 100200, past an
// estimate of 900. Proven draws and losses get no bonus, so a proven draw at 0 ranks below any
// positive estimate.
int sortKey(const Candidate& c) {
    const bool proven = c.report.type == REPORT_EXACT || c.report.type == REPORT_WLD;
    return c.report.score + (proven && c.report.score > 0 ? PROVEN_WIN_BONUS : 0);
}

// Only a strictly larger key moves up, so equal candidates keep their order. The salt is stored by
// position, not in the candidate, and has to be swapped along with it.
void bubbleSortCandidates(RootState& root, int count) {
    for (int pass = 0; pass < count; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < count; ++i) {
            if (sortKey(root.candidates[i + 1]) > sortKey(root.candidates[i])) {
                std::swap(root.candidates[i], root.candidates[i + 1]);
                std::swap(root.salt[i], root.salt[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

// Gives a rough score from c's viewpoint for the first ordering and leaves the board as it found
// it. The zero solve limits keep the sub-searches to the mid-game search.
int quickScore(SearchContext& context, Color c, Square move, int quickDepth) {
    BoardState& board = context.board;
    board.makeMove(c, move, true);
    int score;
    const Color other = opponent(c);
    SearchReport r{};
    // The empties are counted after the move: a root with 12 has 11 here and is evaluated
    // statically, a root with 13 is searched.
    if (empties(board) < QUICK_ORDER_EMPTIES) {
        score = -evaluateLeaf(board, other);
    } else if (hasMove(board, other)) {
        searchMove(context, other, SUB_SEARCH, quickDepth - 1, 0, 0, &r);
        score = -r.score;
    } else if (hasMove(board, c)) {
        searchMove(context, c, SUB_SEARCH, quickDepth - 1, 0, 0, &r);
        score = r.score;
    } else {
        score = DISC_SCORE * finishedMargin(board, c);
    }
    board.unmakeMove(c, move);
    return score;
}

// A move search's start on the position of the context's board: its disc counts, moves,
// hash and noise, a new node count for a move of the game, and this ply's scores cleared.
void prepareMoveSearch(SearchContext& context, Color c, bool keepHistory) {
    BoardState& board = context.board;
    const int ply = board.ply;
    board.recordDiscCounts();
    board.generateMoves(c);
    board.computeHash(c);
    fillNoise(context);
    // Searches without keepHistory add to the running count, so a ranking's node total spans its
    // sub-searches; prepareRanking zeroes it once at the start.
    if (keepHistory) context.state.nodes = 0;
    std::fill(std::begin(context.state.moveScore[ply]), std::end(context.state.moveScore[ply]), 0);
    context.state.currentDepth = 1;
    releaseEvalRecords(ply);
}

// A ranking's start: the position copied in, no noise, reports for the opponent.
void prepareRanking(SearchContext& context, const BoardState& position, Color c) {
    BoardState& board = context.board;
    board.copyPosition(position);
    setNoise(context, false);
    board.computeHash(c);
    context.state.nodes = 0;
    // Until finishRanking sets the count, getCandidate answers every index with an empty
    // candidate, so a half-sorted list cannot be read through it.
    context.root.candidateCount = 0;
    board.generateMoves(c);
    context.state.negateReports = true;
}

// A ranking's end: its `count` candidates published, the best move's variation the
// context's. The best move is the first of the last, deepest ranking: a higher score of a
// shallower iteration is not comparable with it.
Square finishRanking(SearchContext& context, int count) {
    RootState& root = context.root;
    // These two settings undo what prepareRanking switched, and come before the early return so
    // that a position without moves restores them too.
    context.state.negateReports = false;
    setNoise(context, true);
    root.candidateCount = count;
    if (count == 0) return NO_MOVE;
    const Candidate& best = root.candidates[0];
    std::copy_n(best.variation, best.variationLength, context.state.variation[0]);
    context.state.variationLength[0] = best.variationLength;
    return best.move;
}

}  // namespace

// Takes effect at the next fillNoise, which each move search runs when it starts; noise already
// drawn stays as it is. The same holds for setNoise.
void setNoiseAmplitude(SearchContext& context, int amplitude) {
    context.root.noiseAmplitude = amplitude;
}

void setNoise(SearchContext& context, bool on) {
    context.root.noiseOn = on;
}

void setBookAllowed(SearchContext& context, bool on) {
    context.root.bookAllowed = on;
}

// The endgameReached flags are not part of this reset; clearEndgameFlags handles them separately.
void resetSearchState(SearchContext& context) {
    context.midgameTable = {.probing = true, .storing = true};
    clearScoreHistory(context);
    context.board.resetMoveOrder();
    fillNoise(context);
}

void clearEndgameFlags(SearchContext& context) {
    context.root.endgameReached[BLACK] = context.root.endgameReached[WHITE] = false;
}

Square computeMove(SearchContext& context, const BoardState& position, Color c, MoveOptions options,
                   int midgameDepth, int exactEmpties, int wldEmpties, SearchReport* out) {
    context.board.copyPosition(position);
    return searchMove(context, c, options, midgameDepth, exactEmpties, wldEmpties, out);
}

namespace {

// computeMove on the position of the context's board.
Square searchMove(SearchContext& context, Color c, MoveOptions options, int midgameDepth,
                  int exactEmpties, int wldEmpties, SearchReport* out) {
    BoardState& board = context.board;
    RootState& root = context.root;
    const bool keepHistory = options.keepHistory;
    const int ply = board.ply;
    prepareMoveSearch(context, c, keepHistory);

    SearchReport report = EMPTY_REPORT;
    Square move = NO_MOVE;
    auto finish = [&]() {
        publishReport(context.state, report);
        if (out) *out = report;
        return move;
    };
    if (board.moveListLength[ply] == 0) {
        report.type = REPORT_NO_MOVE;
        return finish();
    }

    // A book move skips the mid-game loop below, since that runs only while no move is known. It
    // does not skip the solve: within the solve limits the solver's move and report replace the
    // book's.
    if (root.book && root.bookAllowed && options.useBook) {
        move = root.book->lookup(board, c, context.random);
        if (move != NO_MOVE) {
            report = {REPORT_NO_SEARCH, RESULT_UNKNOWN, 0, 0.0, 0, 1};
            setVariation(context.state, 0, move);
            context.state.variationLength[0] = 1;
        }
    }

    const int e = empties(board);
    const int solveLimit = std::max(exactEmpties, wldEmpties);
    int depthLimit = midgameDepth;
    if (e <= solveLimit) {
        // Mid-game depth is cut when a solve will follow. At ply 40 a requested depth of 24
        // becomes min(24, 48 - 40, 18) = 8; from ply 46 on the floor of 2 applies.
        depthLimit = std::max(
            ENDGAME_MIDGAME_MIN_DEPTH,
            std::min({depthLimit, ENDGAME_MIDGAME_PLY_LIMIT - ply, ENDGAME_MIDGAME_MAX_DEPTH}));
    }
    // Once a solve has been made for c in the game, later searches for c skip the mid-game part.
    // Sub-searches read this flag too, but it is set only under keepHistory.
    if (move == NO_MOVE && !root.endgameReached[c]) {
        // The first depth is run without checking the limits, so there is at least one search.
        // After that, depth grows by one while ply + d stays within 61: from ply 55 with a limit
        // of 10 the last depth is 6.
        for (int d = std::min(depthLimit, 2);; ++d) {
            context.midgameTable = {.probing = true, .storing = true};
            context.state.currentDepth = d;
            const Square m = searchMidgameAtDepth(context, c, d, keepHistory);
            // An iteration that names no move leaves the previous iteration's move standing,
            // though its report is still taken over.
            if (m != NO_MOVE) move = m;
            report = context.state.report;
            if (d + 1 > depthLimit || ply + d + 1 > LAST_HORIZON_PLY) break;
        }
    }
    if (e <= solveLimit) {
        context.state.currentDepth = e;
        // The last argument asks for win/loss/draw only. With limits of 12 exact and 14 win/loss,
        // 13 empties pass true and 12 pass false.
        const Square m = solveEndgame(context, c, e > exactEmpties);
        if (m != NO_MOVE) move = m;
        report = context.state.report;
        if (keepHistory) root.endgameReached[c] = true;
    } else if (root.endgameReached[c] && report.type != REPORT_NO_SEARCH) {
        report = EMPTY_REPORT;
        move = NO_MOVE;
    }
    return finish();
}

}  // namespace

Square rankMoves(SearchContext& context, const BoardState& position, Color c, int midgameDepth,
                 int exactEmpties, int wldEmpties) {
    BoardState& board = context.board;
    RootState& root = context.root;
    prepareRanking(context, position, c);
    const int ply = board.ply;

    const int count = std::min(board.moveListLength[ply], MAX_CANDIDATES);
    Square moves[MAX_CANDIDATES];
    int quick[MAX_CANDIDATES];
    // Sorting works on this copy, together with the scores in `quick`, and leaves the board's own
    // list alone.
    std::copy_n(board.moveList[ply], count, moves);
    const int quickDepth = std::max({midgameDepth, exactEmpties, wldEmpties}) < QUICK_DEEP_FROM
                               ? QUICK_DEPTH_SHALLOW
                               : QUICK_DEPTH_DEEP;
    for (int i = 0; i < count; ++i) quick[i] = quickScore(context, c, moves[i], quickDepth);
    // Stable insertion sort, best first.
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && quick[j] > quick[j - 1]; --j) {
            std::swap(quick[j], quick[j - 1]);
            std::swap(moves[j], moves[j - 1]);
        }
    }

    const int e = empties(board);
    const bool beyondEndgame = std::max(exactEmpties, wldEmpties) < e;
    for (int i = 0; i < count; ++i) {
        Candidate& cand = root.candidates[i];
        cand = {EMPTY_REPORT, c, moves[i], 1, {}};
        cand.variation[0] = moves[i];
        // Each candidate draws one pair and keeps it through all iterations. When either solve
        // limit covers the position the pair is zero and no random numbers are used.
        root.salt[i][0] = beyondEndgame ? context.random.next() : 0;
        root.salt[i][1] = beyondEndgame ? context.random.next() : 0;
    }

    const int exactTarget = std::min(exactEmpties, e);
    const int wldTarget = std::min(wldEmpties, e);
    // Gives the start the parity of the target, so that steps of two land on it exactly: target 15
    // from 4 starts at 5, target 12 starts at 4.
    auto startFor = [](int target, int start) { return start + (target - start) % 2; };
    // When a solve of the root is due with 12 or more empties, the limit starts far below them, so
    // the early iterations do not solve. With 15 empties it starts at 7. Smaller endings begin at
    // the full limit.
    int exactLimit = (exactEmpties >= e && e >= EXACT_START_FROM)
                         ? std::min(exactTarget, startFor(exactTarget, EXACT_START))
                         : exactTarget;
    int wldLimit = (wldEmpties >= e && e >= WLD_START_FROM)
                       ? std::min(wldTarget, startFor(wldTarget, WLD_START))
                       : wldTarget;
    int depthTarget = midgameDepth;
    const bool solveReached = e == exactTarget || e == wldTarget;
    // Deep endings get a longer mid-game preparation: with 20 empties and a requested depth of 6,
    // the target rises to 8.
    if (e > DEEP_ENDGAME_ABOVE && solveReached && midgameDepth < e - SOLVER_REACH) {
        depthTarget = e - SOLVER_REACH;
    }
    int d = depthTarget > MIDGAME_START_ABOVE ? startFor(depthTarget, MIDGAME_START) : depthTarget;

    // Each pass first raises something, then searches: the depth until its target, then the
    // win/loss limit, then the exact limit. With 20 empties, limits of 16 exact and 20 win/loss
    // and depth 12, d starts at 4 and the passes run at 6, 8, 10 and 12. At 12 the win/loss limit
    // jumps to 20, since 20 <= 12 + 9, and the loop ends.
    for (;;) {
        if (d < depthTarget) {
            d += 2;
            if (e <= wldTarget && e <= d + WLD_JUMP_MARGIN) {
                d = depthTarget;
                wldLimit = wldTarget;
            }
            if (e <= exactTarget && e <= d + EXACT_JUMP_MARGIN) {
                d = depthTarget;
                exactLimit = exactTarget;
            }
            d = std::min(d, depthTarget);
        } else if (wldLimit < wldTarget) {
            wldLimit = wldTarget;
        } else {
            exactLimit = exactTarget;
        }

        // This iteration visits the moves in the order the last one left; the candidates
        // are re-sorted after every search.
        Square order[MAX_CANDIDATES];
        for (int i = 0; i < count; ++i) order[i] = root.candidates[i].move;
        for (int k = 0; k < count; ++k) {
            int i = 0;
            while (root.candidates[i].move != order[k]) ++i;
            // The reference names a slot, not a move: after the sort below it may refer to another
            // candidate. Everything written through it, and the unmakeMove that reads it, must
            // therefore come before the sort.
            Candidate& cand = root.candidates[i];
            context.salt = {root.salt[i][0], root.salt[i][1]};
            board.makeMove(c, cand.move, true);
            int variationLength = 0;
            cand.report = searchAfterMove(context, c, d, exactLimit, wldLimit, cand.variation + 1,
                                          variationLength);
            cand.variationLength = 1 + variationLength;
            board.unmakeMove(c, cand.move);
            bubbleSortCandidates(root, count);
        }
        if (d >= depthTarget && exactLimit >= exactTarget && wldLimit >= wldTarget) break;
    }

    // The last candidate's salt must not carry over into later searches.
    context.salt = NO_SALT;
    return finishRanking(context, count);
}

int candidateCount(const SearchContext& context) {
    return context.root.candidateCount;
}

Candidate getCandidate(const SearchContext& context, int index) {
    const RootState& root = context.root;
    // An index out of range gives an empty candidate with NO_MOVE rather than reading past the
    // published ones.
    if (index < 0 || index >= root.candidateCount) return {EMPTY_REPORT, EMPTY, NO_MOVE, 0, {}};
    return root.candidates[index];
}

namespace {

// The root variation of a finished iteration, kept while a later one may be stopped.
struct KeptVariation {
    Square squares[VARIATION_ROWS];
    int length = 0;

    void take(const SearchState& state) {
        length = state.variationLength[0];
        std::copy_n(state.variation[0], length, squares);
    }
    void restore(SearchState& state) const {
        std::copy_n(squares, length, state.variation[0]);
        state.variationLength[0] = length;
    }
};

bool timeIsUp(SearchContext& context) {
    return pollDeadline(context.deadline, context.state.nodes);
}

}  // namespace

// Deepens until time, depth or the game's end stops it, and returns the result of the last
// iteration that finished. It neither reads nor sets endgameReached, unlike searchMove.
Square computeTimedMove(SearchContext& context, const BoardState& position, Color c,
                        MoveOptions options, double seconds, int maxDepth, SearchReport* out) {
    BoardState& board = context.board;
    board.copyPosition(position);
    const int ply = board.ply;
    prepareMoveSearch(context, c, options.keepHistory);

    SearchReport report = EMPTY_REPORT;
    Square move = NO_MOVE;
    KeptVariation kept;
    // Move, report and variation are taken together, so the three describe the same iteration.
    auto keep = [&](Square m) {
        move = m;
        report = context.state.report;
        kept.take(context.state);
    };
    // Every exit goes through here. A stopped search may have overwritten the context's variation,
    // so the kept one is put back before the report is published.
    auto finish = [&]() {
        disarmDeadline(context.deadline);
        context.midgameTable = {.probing = true, .storing = true};
        kept.restore(context.state);
        publishReport(context.state, report);
        if (out) *out = report;
        return move;
    };
    if (board.moveListLength[ply] == 0) {
        report.type = REPORT_NO_MOVE;
        return finish();
    }
    const RootState& root = context.root;
    if (root.book && root.bookAllowed && options.useBook) {
        const Square m = root.book->lookup(board, c, context.random);
        if (m != NO_MOVE) {
            move = m;
            report = {REPORT_NO_SEARCH, RESULT_UNKNOWN, 0, 0.0, 0, 1};
            // The book move goes into `kept` because finish() copies that over the context's
            // variation; an empty one would erase it.
            kept.squares[0] = m;
            kept.length = 1;
            return finish();
        }
    }

    armDeadline(context.deadline, seconds, context.state.nodes);
    const int e = empties(board);
    bool solve = false;
    for (int d = 1; d <= std::min(maxDepth, e) && ply + d <= LAST_HORIZON_PLY; ++d) {
        // Depth 1 starts without polling the clock; each later depth polls before it begins.
        if (d > 1 && timeIsUp(context)) return finish();
        context.midgameTable = {.probing = true, .storing = true};
        context.state.currentDepth = d;
        const Square m = searchMidgameAtDepth(context, c, d, options.keepHistory);
        // A search cut off midway has not compared all moves at this depth, so its result is
        // dropped in favour of the one kept earlier.
        if (context.deadline.expired) return finish();
        if (m != NO_MOVE) keep(m);
        // With 20 empties the switch to the solver comes after depth 13. If maxDepth ends the loop
        // sooner, no solve is tried.
        if (e <= d + EXACT_JUMP_MARGIN) {
            solve = true;
            break;
        }
    }
    if (solve && !timeIsUp(context)) {
        context.state.currentDepth = e;
        // A stopped solve answers only the steps it finished (none: no move).
        const Square m = solveEndgame(context, c, false);
        if (m != NO_MOVE) keep(m);
    }
    return finish();
}

Square rankMovesTimed(SearchContext& context, const BoardState& position, Color c, double seconds) {
    BoardState& board = context.board;
    RootState& root = context.root;
    prepareRanking(context, position, c);
    const int ply = board.ply;
    armDeadline(context.deadline, seconds, context.state.nodes);

    const int count = std::min(board.moveListLength[ply], MAX_CANDIDATES);
    for (int i = 0; i < count; ++i) {
        const Square s = board.moveList[ply][i];
        Candidate& cand = root.candidates[i];
        cand = {EMPTY_REPORT, c, s, 1, {}};
        cand.variation[0] = s;
        root.salt[i][0] = root.salt[i][1] = 0;
    }
    const int e = empties(board);
    std::array<Candidate, MAX_CANDIDATES> finished{};
    // The sub-searches keep their own horizons within the game.
    for (int d = TIMED_RANKING_START; d <= std::max(e, TIMED_RANKING_START); ++d) {
        if (d > TIMED_RANKING_START && timeIsUp(context)) break;
        // The exact pass comes after at least one plain ranking and is the last: with 8 empties,
        // depth 2 is ranked first, then d = 3 solves, as 8 <= 3 + 7. Full depth and both limits
        // are then set to the empties.
        const bool exact = d > TIMED_RANKING_START && e <= d + EXACT_JUMP_MARGIN;
        const int depth = exact ? e : d, limit = exact ? e : 0;
        Square order[MAX_CANDIDATES];
        for (int i = 0; i < count; ++i) order[i] = root.candidates[i].move;
        for (int k = 0; k < count && !context.deadline.expired; ++k) {
            int i = 0;
            while (root.candidates[i].move != order[k]) ++i;
            Candidate& cand = root.candidates[i];
            board.makeMove(c, cand.move, true);
            int variationLength = 0;
            const SearchReport r = searchAfterMove(context, c, depth, limit, limit,
                                                   cand.variation + 1, variationLength);
            board.unmakeMove(c, cand.move);
            // The move is taken back before this test, so the board is at the root again whichever
            // way the loop ends. A stopped search's report is never stored.
            if (context.deadline.expired) break;
            cand.report = r;
            cand.variationLength = 1 + variationLength;
            bubbleSortCandidates(root, count);
        }
        if (context.deadline.expired) {
            // A stopped iteration leaves scores of two depths in the list, and the interrupted
            // search may have written into its candidate's variation. The whole list goes back to
            // the last complete ranking.
            std::copy_n(finished.begin(), count, root.candidates);
            break;
        }
        std::copy_n(root.candidates, count, finished.begin());
        if (exact) break;
    }

    disarmDeadline(context.deadline);
    context.midgameTable = {.probing = true, .storing = true};
    return finishRanking(context, count);
}
