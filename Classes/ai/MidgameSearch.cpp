#include "ai/MidgameSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "ai/Evaluation.h"
#include "ai/MoveOrder.h"
#include "ai/Scores.h"
#include "ai/SearchBoard.h"
#include "ai/SearchContext.h"
#include "ai/SearchState.h"
#include "ai/SplitNode.h"
#include "ai/SelectivityData.h"
#include "ai/TranspositionTable.h"
#include "engine/Bitboard.h"
#include "engine/Board.h"

namespace {

constexpr int PRESEARCH_DEEPER_FROM = 10;  // remaining plies from which pre-searches look 2 deep
constexpr int FIRST_SELECTIVE_DEPTH = 9;
constexpr int CUT_FROM_PLY_OFFSET = 8;  // a check's ply offset + D must reach this
constexpr int HASH_MOVE_BONUS = 10000;
constexpr std::uint64_t COMPACT_EVERY_MASK = 4095;
constexpr int SELECTIVE_FLAG = 1;
// Parallel searches: a node shares its moves out from this many plies before the horizon
// (nearer, a move's search costs less than the helpers' start-up) and when at least this many
// are left.
constexpr int SPLIT_MIN_DEPTH = 6;
constexpr int SPLIT_MIN_MOVES = 2;

// One row of the check plan: a depth of 0 means there is no further check for that remaining
// depth.
struct CutRow {
    int remaining;
    int depths[CUT_CHECKS];
};

// Shallow depths of the forward-cut checks by remaining depth; others have none.
constexpr CutRow CUT_ROWS[] = {
    {3, {1, 0}},  {4, {2, 0}},  {5, {1, 0}},  {6, {2, 0}},  {7, {3, 0}},  {8, {4, 0}},
    {9, {3, 0}},  {10, {4, 6}}, {11, {3, 5}}, {12, {4, 6}}, {13, {5, 7}}, {14, {6, 8}},
    {15, {5, 7}}, {16, {6, 8}}, {17, {5, 7}}, {18, {6, 8}}, {20, {8, 0}},
};

// The checks by remaining depth, made once at start-up from the compiled cut statistics.
using CutTable = std::array<std::array<CutCheck, CUT_CHECKS>, MAX_CUT_DEPTH + 1>;

const CutTable CUT_TABLE = [] {
    CutTable table{};
    for (const CutRow& row : CUT_ROWS) {
        for (int k = 0; k < CUT_CHECKS; ++k) {
            const int d = row.depths[k];
            CutCheck& check = table[row.remaining][k];
            check.depth = d;
            if (d == 0) continue;
            for (int ply = 0; ply < PLY_ROWS; ++ply) {
                const CutCoefficients& f = midgameCutCoefficients[std::min(ply, CUT_PLIES - 1)][d];
                check.shift[ply] = static_cast<int>(std::floor((f[0] + d * f[1]) * DISC_SCORE));
                check.margin[ply] = static_cast<int>(std::floor((f[2] + d * f[3]) * DISC_SCORE));
            }
        }
    }
    return table;
}();

int midgameNode(SearchContext& context, int plyOffset, int horizon, Color c, int alpha, int beta,
                SearchOptions o);
int shallowNode(SearchContext& context, int plyOffset, int horizon, Color c, int alpha, int beta,
                SearchOptions o);

// A move of the search: the board and the search row of the next ply.
void play(SearchContext& context, Color c, Square s) {
    BoardState& board = context.board;
    board.makeMove(c, s, true);
    advanceSearchRow(board, context.rows, c, s);
}

enum class NodeKind { ROOT, INTERIOR };

// Plain searches without the table: the ordering pre-searches, and the children of a shallow
// node, whose moves are played on the search rows alone and leave the hash words as they were.
constexpr SearchOptions WITHOUT_TABLE{.useTable = false, .selective = false, .passAllowed = true};

bool probing(const SearchContext& context, bool useTable) {
    return useTable && context.midgameTable.probing;
}

bool storing(const SearchContext& context, bool useTable) {
    return useTable && context.midgameTable.storing;
}

bool acceptable(const ProbeResult& r, int remaining, int selectivity, std::uint64_t legal,
                int alpha, int beta) {
    return settlesNode(r, MIDGAME_SEARCH, r.depth >= remaining, selectivity, alpha, beta) &&
           isLegalIn(legal, r.moves[0]);
}

// The moves of a node in search order: the table's legal moves first, then the ply's move
// list; `count` moves, the first `head` from the table.
struct MoveSet {
    Square moves[MOVE_ORDER_LENGTH];
    int count;
    int head;
};

void collectMoves(BoardState& board, MoveSet& set, std::uint64_t legal, const ProbeResult* stored) {
    generateSearchMoves(board, legal);
    const int ply = board.ply;
    set.count = set.head = 0;
    if (stored && stored->found && (stored->flags & MIDGAME_ENTRY)) {
        for (int i = 0; i < BEST_MOVES; ++i) {
            const Square s = stored->moves[i];
            if (!isLegalIn(legal, s)) continue;
            bool repeated = false;
            for (int j = 0; j < set.head; ++j) repeated |= set.moves[j] == s;
            if (!repeated) set.moves[set.head++] = s;
        }
    }
    set.count = set.head;
    for (int i = 0; i < board.moveListLength[ply]; ++i) {
        const Square s = board.moveList[ply][i];
        bool head = false;
        for (int j = 0; j < set.head; ++j) head |= set.moves[j] == s;
        if (!head) set.moves[set.count++] = s;
    }
}

// Pre-scores the non-head moves by a shallow search, each bounded by the best so far.
void preScore(SearchContext& context, MoveSet& set, int plyOffset, int remaining, Color c) {
    BoardState& board = context.board;
    const int ply = board.ply;
    const int depth = remaining < PRESEARCH_DEEPER_FROM ? 1 : 2;
    int best = -SCORE_INFINITE;
    for (int i = set.head; i < set.count; ++i) {
        const Square s = set.moves[i];
        int v;
        if (depth == 1) {
            // The child is a leaf: its evaluation needs no move on the board.
            countNode(context.state);
            endVariation(context.state, plyOffset + 1);
            v = -leafAfterMove(board, context.rows, c, s);
        } else {
            play(context, c, s);
            v = -midgameNode(context, plyOffset + 1, plyOffset + depth, opponent(c),
                             -SCORE_INFINITE, -best, WITHOUT_TABLE);
            board.unmakeMove(c, s);
        }
        context.state.moveScore[ply][s] = v;
        best = std::max(best, v);
    }
}

// The table's moves keep their order; the highest-scored other move comes next.
void selectNext(SearchContext& context, MoveSet& set, int i) {
    BoardState& board = context.board;
    if (i < set.head) return;
    const int* score = context.state.moveScore[board.ply];
    selectBest(set.moves, i, set.count, [score](Square s) { return score[s]; });
}

int gameOver(SearchContext& context, int plyOffset, Color c) {
    BoardState& board = context.board;
    endVariation(context.state, plyOffset);
    return finalScore(board, c);
}

// A finished game's score takes no noise, so a bound in that range asks the child about the
// score itself, and only an estimate's bound is shifted by the noise (the root's, else 0).
int childBound(int bound, int noise) {
    return std::abs(bound) < FINISHED_SCORE_THRESHOLD ? noise - bound : -bound;
}

// The score for c of the child after c's move, searched with the child's window a..b.
int childScore(SearchContext& context, int plyOffset, int horizon, Color c, int a, int b,
               int noise, SearchOptions o) {
    const int r = midgameNode(context, plyOffset + 1, horizon, opponent(c), a, b, o.afterMove());
    return std::abs(r) < FINISHED_SCORE_THRESHOLD ? -r + noise : -r;
}

// A move after the first as the principal-variation loop searches it: a null window, then
// the full one if the move may be better.
int searchLaterMove(SearchContext& context, int plyOffset, int horizon, Color c, Square s,
                    int alpha, int beta, int noise, SearchOptions o) {
    play(context, c, s);
    int v = childScore(context, plyOffset, horizon, c, childBound(alpha + 1, noise),
                       childBound(alpha, noise), noise, o);
    if (v > alpha && v < beta && !context.deadline.expired) {
        v = childScore(context, plyOffset, horizon, c, childBound(beta, noise), SCORE_INFINITE,
                       noise, o);
    }
    context.board.unmakeMove(c, s);
    return v;
}

// A node whose moves after the first are searched by several threads.
struct MidgameSplit {
    SplitNode shared;
    // The node, fixed while the split is open.
    int plyOffset, horizon;
    Color c;
    SearchOptions o;
    const Square* moves;
    const int* noise;  // by square, the root's; null elsewhere
    int* moveScore;    // the master's scores of the node's moves, one writer a move
};

// Moves of the split until none is left, on the master's context or a helper's.
void searchSplitMoves(SearchContext& context, MidgameSplit& split, bool helper) {
    int index = 0, alpha = 0;
    while (split.shared.claim(index, alpha)) {
        const Square s = split.moves[index];
        const int v = searchLaterMove(context, split.plyOffset, split.horizon, split.c, s, alpha,
                                      split.shared.beta, split.noise ? split.noise[s] : 0,
                                      split.o);
        if (context.deadline.expired) {
            // A helper stopped from above, or out of time on a move nobody else will search.
            if (helper && !splitStopped(&split.shared.point)) split.shared.stop(true);
            break;
        }
        split.moveScore[s] = v;
        split.shared.report(s, v, false, context.state, split.plyOffset);
    }
}

void helpSplit(SplitPoint& point, SearchContext& context) {
    MidgameSplit& split = *static_cast<MidgameSplit*>(point.node);
    const SplitNode::Home home = split.shared.enter(context);
    loadSearchRow(context.board, context.rows);
    searchSplitMoves(context, split, true);
    split.shared.leave(context, home);
}

// The moves of the set from `first` on shared out, in the order the loop would take them.
SplitOutcome searchSplit(SearchContext& context, MoveSet& set, int first, int plyOffset,
                         int horizon, Color c, int alpha, int beta, SearchOptions o,
                         bool withNoise, int& best, Square* bestList) {
    for (int j = first; j < set.count; ++j) selectNext(context, set, j);
    MidgameSplit split{
        {context, helpSplit, horizon - plyOffset, alpha, beta, best, bestList, first, set.count},
        plyOffset,
        horizon,
        c,
        o,
        set.moves,
        withNoise ? context.state.rootNoise : nullptr,
        context.state.moveScore[context.board.ply]};
    split.shared.point.node = &split;
    if (!searchPool().open(split.shared.point)) return SplitOutcome::NOT_OPENED;
    const SplitPoint* outer = context.split;
    context.split = &split.shared.point;
    searchSplitMoves(context, split, false);
    bool usedBelow = false;
    return split.shared.finish(context, outer, plyOffset, best, bestList, usedBelow)
               ? SplitOutcome::DONE
               : SplitOutcome::UNFINISHED;
}

// The principal-variation loop shared by the root and interior nodes; noise only at the root.
int searchMoves(SearchContext& context, MoveSet& set, int plyOffset, int horizon, Color c,
                int alpha, int beta, SearchOptions o, bool withNoise, Square* bestList) {
    BoardState& board = context.board;
    const int ply = board.ply;
    int best = -SCORE_INFINITE;
    for (int i = 0; i < set.count; ++i) {
        selectNext(context, set, i);
        const Square s = set.moves[i];
        const int noise = withNoise ? context.state.rootNoise[s] : 0;
        int v;
        if (i == 0) {
            play(context, c, s);
            v = childScore(context, plyOffset, horizon, c, childBound(beta, noise),
                           childBound(alpha, noise), noise, o);
            board.unmakeMove(c, s);
        } else {
            v = searchLaterMove(context, plyOffset, horizon, c, s, std::max(alpha, best), beta,
                                noise, o);
        }
        if (context.deadline.expired) return best;  // unfinished: the caller drops it
        context.state.moveScore[ply][s] = v;
        if (v > best) {
            best = v;
            pushBestMove(bestList, s, bestListPosition(bestList, s));
            setVariation(context.state, plyOffset, s);
            if (best >= beta) break;
        }
        // Young brothers wait: once the first move is searched alone, the others left may be
        // shared out.
        if (horizon - plyOffset >= SPLIT_MIN_DEPTH && set.count - i - 1 >= SPLIT_MIN_MOVES &&
            searchPool().helperIdle()) {
            const SplitOutcome outcome = searchSplit(context, set, i + 1, plyOffset, horizon, c,
                                                     alpha, beta, o, withNoise, best, bestList);
            if (outcome != SplitOutcome::NOT_OPENED) return best;
        }
    }
    return best;
}

void storeResult(const SearchContext& context, SearchOptions o, int best, const Square* list,
                 int alpha, int beta, int remaining) {
    const BoardState& board = context.board;
    if (!storing(context, o.useTable)) return;
    context.table->storeMoves(board, MIDGAME_SEARCH, best, list,
                              resultFlags(MIDGAME_SEARCH, best, alpha, beta), remaining,
                              o.selective ? SELECTIVE_FLAG : 0, context.salt);
}

// Which bound a check still has to test. One side needs only a cheap one-point window.
enum class CutTest { BOTH_SIDES, LOW_SIDE, HIGH_SIDE };

// Depth-1 check: one static evaluation per move. Returns true with `result` set when the
// node is cut; otherwise leaves the evaluations as ordering scores (`scored` set).
bool depthOneCut(SearchContext& context, Color c, std::uint64_t legal, int low, int high, int alpha,
                 int beta, Square hashMove, int& result, bool& scored) {
    BoardState& board = context.board;
    const int ply = board.ply;
    int* score = context.state.moveScore[ply];
    board.moveListLength[ply] = 0;
    int count = 0;
    bool aboveLow = false;
    const Square* order = board.moveOrder[ply];
    const int empties = MAX_PLY - ply;
    int seenEmpty = 0;
    for (int i = 0; i < MOVE_ORDER_LENGTH && seenEmpty < empties; ++i) {
        const Square s = order[i];
        if (board.cells[s] != EMPTY) continue;
        ++seenEmpty;
        if (!(legal & SQUARE_BITS[s])) continue;
        const int value = -leafAfterMove(board, context.rows, c, s);
        countNode(context.state);
        if (value >= high) {
            result = beta;
            return true;
        }
        score[s] = s == hashMove ? HASH_MOVE_BONUS + value : value;
        board.moveList[ply][count++] = s;
        aboveLow |= value > low;
    }
    board.moveList[ply][count] = NO_MOVE;
    board.moveListLength[ply] = count;
    if (count > 0 && !aboveLow) {
        result = alpha;
        return true;
    }
    scored = count > 0;
    return false;
}

// The multi-level probability cut. Returns true with `result` when a check cuts. A cut's
// bound is not stored: measured, an entry for it at the depth it stands for saved fewer nodes
// than none at all, as it pushes out entries of full searches.
bool forwardCut(SearchContext& context, int plyOffset, int remaining, Color c, std::uint64_t legal,
                int alpha, int beta, SearchOptions o, Square hashMove, int& result, bool& scored) {
    BoardState& board = context.board;
    const int ply = board.ply;
    CutTest test = CutTest::BOTH_SIDES;
    bool first = true;
    for (const CutCheck& check : CUT_TABLE[remaining]) {
        const int d = check.depth;
        if (d == 0) break;
        if (plyOffset + d < CUT_FROM_PLY_OFFSET) continue;
        const int high = beta + check.shift[ply] + check.margin[ply];
        const int low = alpha + check.shift[ply] - check.margin[ply];
        if (d == 1) {
            if (depthOneCut(context, c, legal, low, high, alpha, beta, hashMove, result, scored)) {
                return true;
            }
            first = false;
            continue;
        }
        if (first) {
            const int v = evaluationOfRow(board, context.rows, c);
            test = v <= low    ? CutTest::LOW_SIDE
                   : v >= high ? CutTest::HIGH_SIDE
                               : CutTest::BOTH_SIDES;
            first = false;
        }
        auto shallow = [&](int a, int b) {
            return midgameNode(
                context, plyOffset, plyOffset + d, c, a, b,
                {.useTable = o.useTable, .selective = false, .passAllowed = o.passAllowed});
        };
        bool cutHigh = false, cutLow = false;
        if (test == CutTest::BOTH_SIDES) {
            const int v = shallow(low, high);
            cutHigh = v >= high;
            cutLow = v <= low;
            test = v >= (low + high) / 2 ? CutTest::HIGH_SIDE : CutTest::LOW_SIDE;
        } else if (test == CutTest::LOW_SIDE) {
            cutLow = shallow(low, low + 1) <= low;
        } else {
            cutHigh = shallow(high - 1, high) >= high;
        }
        if (context.deadline.expired) {
            result = alpha;  // unfinished: the caller drops it
            return true;
        }
        if (cutHigh || cutLow) {
            result = cutHigh ? beta : alpha;
            return true;
        }
    }
    return false;
}

bool neitherSideCanMove(const BoardState& board) {
    const BitboardPair sets = toBitboards(board, BLACK);
    const std::uint64_t black = sets.own.bits(), white = sets.opponent.bits();
    return mobilityBits(black, white) == 0 && mobilityBits(white, black) == 0;
}

// After c's move: whether the opponent has a reply that ends the game with a win. A pass
// ends nothing while c can still move.
bool replyWinsAtOnce(SearchContext& context, Color c) {
    BoardState& board = context.board;
    const Color other = opponent(c);
    board.generateMoves(other);
    const int ply = board.ply;
    Square replies[MOVE_ORDER_LENGTH];
    const int count = board.moveListLength[ply];
    std::copy_n(board.moveList[ply], count, replies);
    for (int i = 0; i < count; ++i) {
        countNode(context.state);
        board.makeMoveNoHash(other, replies[i]);
        const bool won = neitherSideCanMove(board) && finalScore(board, other) >= GAME_OVER_SCORE;
        board.unmakeMoveNoHash(other, replies[i]);
        if (won) return true;
    }
    return false;
}

// Depth 1: the move of the best static value among those that do not let the opponent end
// the game won, with its reply or at once; any move when every one does. A move that ends
// the game scores the finished game.
Square searchDepthOne(SearchContext& context, Color c, int& score) {
    BoardState& board = context.board;
    board.generateMoves(c);
    const int ply = board.ply;
    Square moves[MOVE_ORDER_LENGTH];
    const int count = board.moveListLength[ply];
    std::copy_n(board.moveList[ply], count, moves);
    int bestSafe = -SCORE_INFINITE, bestAny = -SCORE_INFINITE;
    Square safeMove = NO_MOVE, anyMove = NO_MOVE;
    for (int i = 0; i < count; ++i) {
        const Square s = moves[i];
        countNode(context.state);
        board.makeMove(c, s, true);
        const bool over = neitherSideCanMove(board);
        const int value =
            over ? -finalScore(board, opponent(c)) : -evaluateLeaf(board, opponent(c));
        const bool safe =
            over ? finalScore(board, opponent(c)) < GAME_OVER_SCORE : !replyWinsAtOnce(context, c);
        board.unmakeMove(c, s);
        if (value > bestAny) {
            bestAny = value;
            anyMove = s;
        }
        if (safe && value > bestSafe) {
            bestSafe = value;
            safeMove = s;
        }
    }
    score = safeMove != NO_MOVE ? bestSafe : bestAny;
    return safeMove != NO_MOVE ? safeMove : anyMove;
}

}  // namespace

const CutCheck* cutChecks(int remainingDepth) {
    if (remainingDepth < 0 || remainingDepth > MAX_CUT_DEPTH) return nullptr;
    return CUT_TABLE[remainingDepth].data();
}

void clearScoreHistory(SearchContext& context) {
    context.history = {};
    std::fill(std::begin(context.moveOrderReady), std::end(context.moveOrderReady), false);
}

namespace {

int shallowNode(SearchContext& context, int plyOffset, int horizon, Color c, int alpha, int beta,
                SearchOptions o) {
    BoardState& board = context.board;
    countNode(context.state);
    if (plyOffset >= horizon) {
        endVariation(context.state, plyOffset);
        return leafOfRow(board, context.rows, c);
    }
    const int remaining = horizon - plyOffset;
    const int ply = board.ply;
    const std::uint64_t legal = searchMoveBits(board, context.rows, c);
    if (remaining == SHALLOW_PLIES && probing(context, o.useTable)) {
        const ProbeResult r = context.table->probe(board, MIDGAME_SEARCH, context.salt);
        if (acceptable(r, remaining, 0, legal, alpha, beta)) {
            context.state.variation[plyOffset][0] = r.moves[0];
            context.state.variationLength[plyOffset] = 1;
            return r.score;
        }
    }
    if ((context.state.nodes & COMPACT_EVERY_MASK) == 0) {
        const SearchRow& row = context.rows[ply];
        compactMoveOrder(board, ply, row.discs[BLACK] | row.discs[WHITE]);
    }

    int best = -SCORE_INFINITE;
    Square bestMove = NO_MOVE;
    const Square* order = board.moveOrder[ply];
    std::uint64_t untried = legal;  // the scan ends with the last legal move
    for (int i = 0; i < MOVE_ORDER_LENGTH && untried != 0; ++i) {
        const Square s = order[i];
        if (!(untried & SQUARE_BITS[s])) continue;
        untried ^= SQUARE_BITS[s];
        int v;
        if (remaining == 1) {
            countNode(context.state);
            v = -leafAfterMove(board, context.rows, c, s);
        } else {
            playOnRow(board, context.rows, c,
                      s);  // the child, one ply from the horizon, reads only the row
            if (bestMove == NO_MOVE) {
                v = -shallowNode(context, plyOffset + 1, horizon, opponent(c), -beta, -alpha,
                                 WITHOUT_TABLE);
            } else {
                const int a = std::max(alpha, best);
                v = -shallowNode(context, plyOffset + 1, horizon, opponent(c), -a - 1, -a,
                                 WITHOUT_TABLE);
                if (v > a && v < beta) {
                    v = -shallowNode(context, plyOffset + 1, horizon, opponent(c), -beta,
                                     SCORE_INFINITE, WITHOUT_TABLE);
                }
            }
            takeBackOnRow(board);
        }
        if (v > best) {
            best = v;
            bestMove = s;
            if (remaining == 1) {
                context.state.variation[plyOffset][0] = s;
                context.state.variationLength[plyOffset] = 1;
            } else {
                setVariation(context.state, plyOffset, s);  // followed by the reply found below
            }
            if (best >= beta) {
                promoteMove(board, i);
                break;
            }
        }
    }
    if (bestMove == NO_MOVE) {
        if (!o.passAllowed) return gameOver(context, plyOffset, c);
        return scoreAfterPass(board, [&] {
            return shallowNode(context, plyOffset, horizon, opponent(c), -beta, -alpha,
                               o.afterPass());
        });
    }
    if (remaining == SHALLOW_PLIES && storing(context, o.useTable)) {
        context.table->store(board, MIDGAME_SEARCH, best, bestMove,
                             resultFlags(MIDGAME_SEARCH, best, alpha, beta), remaining, 0,
                             context.salt);
    }
    return best;
}

// A full-width node, the root or one inside. The root is never a leaf nor shallow, is never
// settled by the table or cut, always pre-scores its moves and adds the noise of weaker levels.
template <NodeKind KIND>
int fullWidthNode(SearchContext& context, int plyOffset, int horizon, Color c, int alpha, int beta,
                  SearchOptions o) {
    BoardState& board = context.board;
    constexpr bool AT_ROOT = KIND == NodeKind::ROOT;
    const int remaining = horizon - plyOffset;
    if constexpr (!AT_ROOT) {
        if (plyOffset >= horizon) {
            countNode(context.state);
            endVariation(context.state, plyOffset);
            return leafOfRow(board, context.rows, c);
        }
        if (remaining <= SHALLOW_PLIES) {
            return shallowNode(context, plyOffset, horizon, c, alpha, beta, o);
        }
    }
    countNode(context.state);
    if (outOfTime(context.deadline, context.state.nodes) || stoppedFromAbove(context)) return 0;
    const std::uint64_t legal = searchMoveBits(board, context.rows, c);
    ProbeResult stored{};
    stored.found = false;
    Square hashMove = MISS_MOVE;
    if (remaining >= SHALLOW_PLIES && probing(context, o.useTable)) {
        stored = context.table->probe(board, MIDGAME_SEARCH, context.salt);
        if constexpr (!AT_ROOT) {
            if (acceptable(stored, remaining, o.selective ? SELECTIVE_FLAG : 0, legal, alpha,
                           beta)) {
                context.state.variation[plyOffset][0] = stored.moves[0];
                context.state.variationLength[plyOffset] = 1;
                return stored.score;
            }
            hashMove = stored.found ? stored.moves[0] : MISS_MOVE;
        }
    }

    bool scored = false;
    if (!AT_ROOT && o.selective && remaining <= MAX_CUT_DEPTH) {
        int result = 0;
        if (forwardCut(context, plyOffset, remaining, c, legal, alpha, beta, o, hashMove, result,
                       scored)) {
            return result;
        }
    }

    MoveSet set;
    collectMoves(board, set, legal, stored.found ? &stored : nullptr);
    if (set.count == 0) {
        if (!o.passAllowed) return gameOver(context, plyOffset, c);
        return scoreAfterPass(board, [&] {
            return fullWidthNode<KIND>(context, plyOffset, horizon, opponent(c), -beta, -alpha,
                                       o.afterPass());
        });
    }
    if (!scored) preScore(context, set, plyOffset, remaining, c);

    Square bestList[BEST_MOVES] = {MISS_MOVE, MISS_MOVE, MISS_MOVE, MISS_MOVE};
    const int best =
        searchMoves(context, set, plyOffset, horizon, c, alpha, beta, o, AT_ROOT, bestList);
    if (context.deadline.expired) return best;
    promoteSquare(board, bestList[0]);
    storeResult(context, o, best, bestList, alpha, beta, remaining);
    return best;
}

int midgameNode(SearchContext& context, int plyOffset, int horizon, Color c, int alpha, int beta,
                SearchOptions o) {
    return fullWidthNode<NodeKind::INTERIOR>(context, plyOffset, horizon, c, alpha, beta, o);
}

}  // namespace

// The entry points load the search row of the board as they find it; inside, each move keeps it.
int searchMidgameNode(SearchContext& context, int plyOffset, int horizon, Color c, int alpha,
                      int beta, SearchOptions options) {
    BoardState& board = context.board;
    prepareForHelpers(context);
    loadSearchRow(board, context.rows);
    return midgameNode(context, plyOffset, horizon, c, alpha, beta, options);
}

int searchMidgameNodeOnRow(SearchContext& context, int plyOffset, int horizon, Color c,
                           int alpha, int beta, SearchOptions options) {
    prepareForHelpers(context);
    return midgameNode(context, plyOffset, horizon, c, alpha, beta, options);
}

int searchMidgameRoot(SearchContext& context, int plyOffset, int horizon, Color c, int alpha,
                      int beta, SearchOptions options) {
    BoardState& board = context.board;
    prepareForHelpers(context);
    loadSearchRow(board, context.rows);
    return fullWidthNode<NodeKind::ROOT>(context, plyOffset, horizon, c, alpha, beta, options);
}

Square searchMidgameAtDepth(SearchContext& context, Color c, int depth, bool keepHistory) {
    BoardState& board = context.board;
    ScoreHistory& history = context.history;
    const int ply = board.ply;
    board.discCount[BLACK][ply] = board.countDiscs(BLACK);
    board.discCount[WHITE][ply] = board.countDiscs(WHITE);
    context.state.report = EMPTY_REPORT;
    inheritMoveOrder(context, ply + depth);

    int score;
    Square bestMove = NO_MOVE;
    if (depth == 1) {
        bestMove = searchDepthOne(context, c, score);
        context.state.variation[0][0] = bestMove;
        context.state.variationLength[0] = bestMove == NO_MOVE ? 0 : 1;
    } else {
        score = searchMidgameRoot(
            context, 0, depth, c, -SCORE_INFINITE, SCORE_INFINITE,
            {.useTable = true, .selective = depth >= FIRST_SELECTIVE_DEPTH, .passAllowed = true});
        bestMove = context.state.variationLength[0] > 0 ? context.state.variation[0][0] : NO_MOVE;
        // A stopped iteration leaves the history and the report as they were.
        if (context.deadline.expired) return NO_MOVE;
    }

    // Scores of odd and even depths swing; the mean of two successive horizons is steadier.
    const int horizon = std::min(ply + depth, HISTORY_SLOTS - 1);
    const int blackScore = c == BLACK ? score : -score;
    const ProbeResult root = context.table->probe(board, MIDGAME_SEARCH, context.salt);
    if (keepHistory && (!history.set[horizon] || (root.found && root.depth == depth))) {
        history.score[horizon] = blackScore;
        history.set[horizon] = true;
    }
    int reported = score;
    if (history.set[horizon] && horizon > 0 && history.set[horizon - 1]) {
        const int mean = (history.score[horizon] + history.score[horizon - 1]) / 2;
        reported = c == BLACK ? mean : -mean;
    }

    SearchReport& report = context.state.report;
    if (score >= GAME_OVER_SCORE) {
        report = {REPORT_EXACT, RESULT_WIN, (score - GAME_OVER_SCORE) * DISC_SCORE, 1.0, depth, 0};
    } else if (score <= -GAME_OVER_SCORE) {
        report = {REPORT_EXACT, RESULT_LOSS, (score + GAME_OVER_SCORE) * DISC_SCORE, 1.0, depth, 0};
    } else {
        report = {REPORT_MIDGAME, RESULT_UNKNOWN, reported, 0.0, depth, 0};
    }
    context.state.lastScore = score;
    return bestMove;
}
