#include "ai/EndgameSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "ai/MidgameSearch.h"
#include "ai/MoveOrder.h"
#include "ai/Scores.h"
#include "ai/SearchBoard.h"
#include "ai/SearchContext.h"
#include "ai/SearchPool.h"
#include "ai/SearchState.h"
#include "ai/SelectivityData.h"
#include "ai/SmallSolvers.h"
#include "ai/SolverShared.h"
#include "ai/SplitNode.h"
#include "ai/Stability.h"
#include "ai/TranspositionTable.h"
#include "engine/BitMoves.h"
#include "engine/Bitboard.h"
#include "engine/Board.h"
#include "engine/VectorFlips.h"

namespace {

using namespace solver;

constexpr int FIXED_ORDER_EMPTIES = 4;  // solved without a move of their own below the root
constexpr int ORDERED_MIN_EMPTIES = 9;  // the small solvers' layer with the table

// Column letter, then row digit: "f6" becomes column 5, row 5.
constexpr Square sq(const char* name) {
    return toSquare(name[0] - 'a', name[1] - '1');
}

// The order in which a solve tries empty squares: corners, then squares that tend to settle
// the game, the squares next to corners last.
constexpr Square EMPTIES_ORDER[MOVE_ORDER_LENGTH] = {
    sq("h8"), sq("a8"), sq("h1"), sq("a1"), sq("f6"), sq("c6"), sq("f3"), sq("c3"), sq("e8"),
    sq("d8"), sq("h5"), sq("a5"), sq("h4"), sq("a4"), sq("e1"), sq("d1"), sq("f8"), sq("c8"),
    sq("h6"), sq("a6"), sq("h3"), sq("a3"), sq("f1"), sq("c1"), sq("e6"), sq("d6"), sq("f5"),
    sq("c5"), sq("f4"), sq("c4"), sq("e3"), sq("d3"), sq("e7"), sq("d7"), sq("g5"), sq("b5"),
    sq("g4"), sq("b4"), sq("e2"), sq("d2"), sq("f7"), sq("c7"), sq("g6"), sq("b6"), sq("g3"),
    sq("b3"), sq("f2"), sq("c2"), sq("g8"), sq("b8"), sq("h7"), sq("a7"), sq("h2"), sq("a2"),
    sq("g1"), sq("b1"), sq("g7"), sq("b7"), sq("g2"), sq("b2")};

// A set of squares renumbered by the solver's order: bit r stands for EMPTIES_ORDER[r]. Made a
// nibble at a time from 16 small tables, so that the set's squares are visited in that order
// by their bits alone, not by a test of every square in the order.
constexpr int NIBBLE_BITS = 4;
constexpr int NIBBLES = BOARD_SQUARES / NIBBLE_BITS;
constexpr int NIBBLE_VALUES = 1 << NIBBLE_BITS;

struct OrderByNibble {
    std::uint64_t bits[NIBBLES][NIBBLE_VALUES];
};

constexpr OrderByNibble ORDER_BY_NIBBLE = [] {
    OrderByNibble t{};
    for (int rank = 0; rank < MOVE_ORDER_LENGTH; ++rank) {
        const int bit = SQUARE_BIT[EMPTIES_ORDER[rank]];
        for (int v = 0; v < NIBBLE_VALUES; ++v) {
            if (v >> (bit % NIBBLE_BITS) & 1) {
                t.bits[bit / NIBBLE_BITS][v] |= std::uint64_t{1} << rank;
            }
        }
    }
    return t;
}();

inline std::uint64_t inSolveOrder(std::uint64_t set) {
    std::uint64_t ranked = 0;
    for (int n = 0; n < NIBBLES; ++n) {
        ranked |= ORDER_BY_NIBBLE.bits[n][set >> (NIBBLE_BITS * n) & (NIBBLE_VALUES - 1)];
    }
    return ranked;
}

// The selective check's margin in standard deviations of the fitted error (SelectivityData) by
// selectivity; 0 is proven (a margin no shallow search reaches). Set by hand with the first
// solver, no measurement kept.
constexpr double RISK[SELECTIVITY_STEPS] = {100, 4, 3, 2, 1.7, 1.4, 1.1, 0.8, 0.5, 0.25};
// The reported chance that a selective result holds: that a normal error stays within RISK
// deviations, erf(RISK / sqrt 2), to three places; selectivities 1 and 2 say 0.99 and 0.98,
// less than their 0.9999 and 0.997.
constexpr double CONFIDENCE[SELECTIVITY_STEPS] = {1.0,   0.99,  0.98,  0.954, 0.911,
                                                  0.838, 0.729, 0.576, 0.383, 0.197};
constexpr int FIRST_SELECTIVE_PLY = 33, LAST_SELECTIVE_PLY = 47;
constexpr int LAST_ORDERING_PLY = 48;
constexpr int SELECTIVE_FROM_DEPTH = 3;  // plies below the solver root
constexpr int SELECTIVE_ABOVE_EMPTIES = 18;
constexpr int ORDERING_DEPTHS = 64;
constexpr double ORDERING_DEVIATIONS = 0.45;  // by hand, with the first solver
constexpr int NO_THRESHOLD = 12800;           // 128 x 100 discs
// A key's cost per reply of the opponent; by hand, with the first context.solver.
constexpr int MOBILITY_WEIGHT = 460;

// Move-ordering key constants of the general solver, in 128ths of a disc of the pre-search
// score where they are scores (KEY_START 3 discs, KEY_CHILD_FAILS_HIGH 5, KEY_SURE_LIMIT 60),
// the bonuses large enough to rank whole groups of moves apart. Set by hand with the first
// solver; no measurement of them is kept, so a change is judged by search_bench.
constexpr int KEY_START = 384;
// keyRest sorts moves into bands that must not overlap. A refuted child ends at 12,000,000, a sure
// cut near 2,000,000, a likely one near 1,000,000 and the rest at plain score size. The mobility
// deductions are far smaller than the gaps: 30 replies take 27,600 from a sure cut and 13,800 from
// a likely one.
constexpr int KEY_REFUTED = 10000000;
constexpr int KEY_CHILD_FAILS_HIGH = 640;
constexpr int KEY_SURE_LIMIT = 7680;
constexpr int KEY_SURE_BONUS = 2000000;
constexpr int KEY_LIKELY_BONUS = 1000000;
constexpr int MIDGAME_HINT_LIMIT = 7679;

// Parallel solves: a node shares its moves out from this many empties (below, a move's solve
// costs less than the helpers' start-up) and when at least this many are left after the first.
constexpr int SPLIT_MIN_EMPTIES = 15;
constexpr int SPLIT_MIN_MOVES = 2;

// Shallow depth of the selective check by empties (plies 33..47).
constexpr int selectiveCheckDepth(int empties) {
    if (empties <= 14) return 1;
    if (empties <= 18) return 2;
    if (empties <= 20) return 3;
    return 4;
}

// Depth of the mid-game search that orders moves in keyRest, counted from the node and not from
// the child. At 14 empties an inner node gets 1, so the child is valued with no further plies,
// while the root gets 4 and looks three plies past the child.
constexpr int preSearchDepth(int empties, bool root) {
    if (empties <= 14) return 1 + (root ? 3 : 0);
    if (empties <= 19) return 2 + (root ? 2 : 0);
    if (empties <= 23) return 3 + (root ? 3 : 0);
    if (empties <= 29) return 4 + (root ? 2 : 0);
    return 6 + (root ? 2 : 0);
}

// The pre-search score from which a move's cut is likely, by ply and pre-search depth: the
// fitted mean plus ORDERING_DEVIATIONS deviations of the nearest usable ply at or after it.
// Made once at start-up from the compiled statistics.
struct OrderingThresholds {
    int score[PLY_ROWS][ORDERING_DEPTHS];
};

const OrderingThresholds ORDERING_THRESHOLDS = [] {
    OrderingThresholds t{};
    auto usable = [](int ply, int depth) {
        return ply >= FIRST_SELECTIVE_PLY && ply <= LAST_ORDERING_PLY && depth >= 1 &&
               depth < CUT_DEPTHS;
    };
    for (int ply = 0; ply < PLY_ROWS; ++ply) {
        for (int depth = 0; depth < ORDERING_DEPTHS; ++depth) {
            const int d = std::min(depth, CUT_DEPTHS - 1);
            int source = ply;
            while (source <= LAST_ORDERING_PLY && !usable(source, d)) ++source;
            int threshold = NO_THRESHOLD;
            if (source <= LAST_ORDERING_PLY && source < CUT_PLIES) {
                threshold = static_cast<int>(
                    std::ceil(DISC_SCORE * (endgameCutMean[source][d] +
                                            ORDERING_DEVIATIONS * endgameCutDeviation[source][d])));
            }
            t.score[ply][depth] = threshold;
        }
    }
    return t;
}();

const bool VECTOR_FLIPS = vectorflips::available();  // asked once: the answer never changes

void endgameStoreMoves(SearchContext& context, int score, const Square* moves, int flags, int depth,
                       int selectivity) {
    BoardState& board = context.board;
    if (context.solver.options.table)
        context.table->storeMoves(board, ENDGAME_SEARCH, score, moves, flags, depth, selectivity,
                                  context.salt);
}

// The empty squares in the solve's order, by place, where the small solvers are entered.
void buildEmptyPlaces(SearchContext& context, std::uint64_t filled) {
    EmptyPlaces& p = context.solver.places;
    std::uint16_t byQuadrant[QUADRANTS] = {};
    unsigned parity = 0;  // bit set while its quadrant holds an odd number of empties
    int k = 0;
    for (std::uint64_t ranked = inSolveOrder(~filled); ranked != 0; ranked &= ranked - 1, ++k) {
        const Square s = EMPTIES_ORDER[std::countr_zero(ranked)];
        const unsigned quadrant = quadrantOf(s);
        p.square[k] = s;
        p.bit[k] = static_cast<std::uint8_t>(SQUARE_BIT[s]);
        p.quadrant[k] = static_cast<std::uint8_t>(quadrant);
        p.move[k] = (Places{1} << k) | (Places{quadrant} << PARITY_SHIFT);
        byQuadrant[std::countr_zero(quadrant)] |= static_cast<std::uint16_t>(1u << k);
        parity ^= quadrant;
    }
    p.inQuadrants[0] = 0;
    for (unsigned q = 1; q < PARITY_SETS; ++q) {
        p.inQuadrants[q] = p.inQuadrants[q & (q - 1)] | byQuadrant[std::countr_zero(q)];
    }
    p.all = ((Places{1} << k) - 1) | (Places{parity} << PARITY_SHIFT);
}

int popCount(std::uint64_t b) {
    return countBits(b);
}

// The keys may be drawn anew at every game; a solve takes the current ones.
void copyHashKeys(SearchContext& context) {
    BoardState& board = context.board;
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const Square s = bitSquare(i);
        context.solver.keys.flip[i] =
            bothHashWords(board.keys.flipKeyA[s], board.keys.flipKeyB[s]);
        for (Color c : {BLACK, WHITE}) {
            context.solver.keys.place[c][i] =
                bothHashWords(board.keys.placeKeyA[c][s], board.keys.placeKeyB[c][s]);
        }
    }
}

// The opponent discs a move at s flips, 0 when it is illegal; only tried next to an opponent
// disc.
inline std::uint64_t flipsAt(Square s, std::uint64_t mover, std::uint64_t opp) {
    if (!(NEIGHBOURS[s] & opp)) return 0;
    if (VECTOR_FLIPS) return vectorflips::flipSet(SQUARE_BIT[s], mover, opp);
    return bitmoves::flipSet(SQUARE_BIT[s], mover, opp);
}

// `own` is the mover's set after the move. The opponent's set follows as opp & ~own, so the
// flipped discs need not be kept.
struct KeyedMove {
    Square square;
    int key;
    int flips;
    std::uint64_t own;
};

// A legal move of the general solver, its child's bucket fetched ahead of the child's probe.
KeyedMove keyedMove(SearchContext& context, Square s, Color c, std::uint64_t mover,
                    std::uint64_t opp) {
    const std::uint64_t f = flipsAt(s, mover, opp);
    const HashWords child = hashAfter(context, boardHash(context.board), c, s, f);
    context.table->prefetch(ENDGAME_SEARCH, child.a, child.b, context.salt);
    return {s, 0, popCount(f), movedSet(s, mover, f)};
}

// The next move of an ordered loop: the one of the highest key left.
template <typename Move>
void selectNext(Move* moves, int from, int count) {
    selectBest(moves, from, count, [](const Move& m) { return m.key; });
}

int solveNode(SearchContext& context, int plyOffset, std::uint64_t mover, std::uint64_t opp,
              Color c, int alpha, int beta, int selectivity, bool& selectiveUsed, bool passAllowed);

// The selective check of the general solver: a shallow search far outside the window
// predicts the deep result well enough at this selectivity's risk.
// The check's search loads the node's search row: rowLoaded tells the keying that follows.
int selectiveCut(SearchContext& context, int plyOffset, std::uint64_t mover, std::uint64_t opp,
                 Color c, int alpha, int beta, int selectivity, int empties, Square hint,
                 bool& cut, bool& rowLoaded) {
    BoardState& board = context.board;
    cut = false;
    const int ply = board.ply;
    if (selectivity <= 0 || plyOffset < SELECTIVE_FROM_DEPTH || ply < FIRST_SELECTIVE_PLY ||
        ply > LAST_SELECTIVE_PLY) {
        return 0;
    }
    const int depth = selectiveCheckDepth(empties);
    const int shift = static_cast<int>(std::ceil(DISC_SCORE * endgameCutMean[ply][depth]));
    const int margin = static_cast<int>(
        std::ceil(DISC_SCORE * endgameCutDeviation[ply][depth] * RISK[selectivity]));
    const int high = DISC_SCORE * beta + shift + margin;
    const int low = DISC_SCORE * alpha + shift - margin;
    loadSearchRowOfDiscs(context.rows, ply, c == BLACK ? mover : opp, c == BLACK ? opp : mover);
    rowLoaded = true;
    const int v =
        searchMidgameNodeOnRow(context, plyOffset, plyOffset + depth, c, low, high,
                               {.useTable = true, .selective = false, .passAllowed = true});
    if (context.deadline.expired) {
        cut = true;  // unfinished: the caller returns without storing
        return alpha;
    }
    if (v >= high) {
        endgameStore(context, beta, hint, ENDGAME_ENTRY | LOWER_BOUND, empties, selectivity);
        cut = true;
        return beta;
    }
    if (v <= low) {
        endgameStore(context, alpha, hint, ENDGAME_ENTRY | UPPER_BOUND, empties, selectivity);
        cut = true;
        return alpha;
    }
    return 0;
}

// The child's stored result already refutes the move (the child scores at least -beta).
bool childRefutes(const ProbeResult& child, int empties, int beta) {
    // The child's score is seen from the opponent's side. With beta 4, an upper bound of -6 on the
    // child makes the move worth at least 6. The child's selectivity is not examined, as the
    // answer serves to order moves and does not replace a search.
    return child.found && (child.flags & ENDGAME_ENTRY) && child.depth == empties - 1 &&
           ((child.flags & EXACT_SCORE) || (child.flags & UPPER_BOUND)) && child.score <= -beta;
}

int orderMoves(SearchContext& context, int plyOffset, std::uint64_t mover, std::uint64_t opp,
               Color c, int beta, int empties, const ProbeResult& endgameHit,
               const ProbeResult& midgameHit, KeyedMove* moves, int& headCount) {
    BoardState& board = context.board;
    const bool root = plyOffset == 0;
    const ProbeResult* hints = nullptr;
    if (endgameHit.found && (endgameHit.flags & ENDGAME_ENTRY)) {
        hints = &endgameHit;
    } else if (root && midgameHit.found && (midgameHit.flags & MIDGAME_ENTRY) &&
               midgameHit.score <= MIDGAME_HINT_LIMIT) {
        hints = &midgameHit;
    }
    // Legal moves in the solver's square order; the table's moves lead.
    int count = 0;
    const std::uint64_t legal = bitmoves::moveSet(mover, opp);
    headCount = 0;
    if (hints) {
        for (int i = 0; i < BEST_MOVES; ++i) {
            const Square s = hints->moves[i];
            if (!isPlayable(s) || !(legal & bitOf(s))) continue;
            bool repeated = false;
            for (int j = 0; j < headCount; ++j) repeated |= moves[j].square == s;
            if (repeated) continue;
            moves[headCount++] = keyedMove(context, s, c, mover, opp);
        }
    }
    count = headCount;
    for (std::uint64_t ranked = inSolveOrder(legal); ranked != 0; ranked &= ranked - 1) {
        const Square s = EMPTIES_ORDER[std::countr_zero(ranked)];
        bool head = false;
        for (int j = 0; j < headCount; ++j) head |= moves[j].square == s;
        if (head) continue;
        moves[count++] = keyedMove(context, s, c, mover, opp);
    }

    // Head moves keep their order, a refuting one first; the rest are keyed by keyRest.
    for (int i = 0; i < headCount; ++i) {
        KeyedMove& m = moves[i];
        board.makeMove(c, m.square, true);
        m.key = childRefutes(endgameProbe(context), empties, beta) ? 1 : 0;
        board.unmakeMove(c, m.square);
    }
    for (int i = 1; i < headCount; ++i) {
        if (moves[i].key == 1 && moves[0].key != 1) {
            const KeyedMove refuting = moves[i];
            for (int j = i; j > 0; --j) moves[j] = moves[j - 1];
            moves[0] = refuting;
            break;
        }
    }
    return count;
}

// The keys of the moves after the head ones: a refuted child first, then by the mid-game
// pre-search with bonuses for sure and likely cuts. Only computed once the head moves failed
// to cut, so that a node the table's move refutes costs no pre-search.
struct RestKeying {
    int plyOffset, alpha, beta, empties, preDepth, likely;
    std::uint64_t mover, opp;
    Color c;
    Square midgameMove;
};

RestKeying restKeying(const SearchContext& context, int plyOffset, std::uint64_t mover,
                      std::uint64_t opp, Color c, int alpha, int beta, int empties,
                      Square midgameMove) {
    const int preDepth = preSearchDepth(empties, plyOffset == 0);
    const int threshold =
        ORDERING_THRESHOLDS.score[context.board.ply][std::min(preDepth, ORDERING_DEPTHS - 1)];
    const int likely = std::min(DISC_SCORE * alpha + threshold, KEY_SURE_LIMIT);
    return {plyOffset, alpha, beta, empties, preDepth, likely, mover, opp, c, midgameMove};
}

// The pre-search of the move just played, whose row the keying derived from the node's (it
// loads that once for all the node's moves).
int preSearchOnRow(SearchContext& context, const RestKeying& k) {
    return searchMidgameNodeOnRow(context, k.plyOffset + 1, k.plyOffset + k.preDepth,
                                  opponent(k.c), -SOLVE_INFINITE, DISC_SCORE * (8 - k.alpha),
                                  {.useTable = true, .selective = true, .passAllowed = true});
}

void keyMove(SearchContext& context, const RestKeying& k, KeyedMove& m) {
    BoardState& board = context.board;
    const std::uint64_t flips = m.own & ~k.mover & ~bitOf(m.square);
    // At depth 1 the child is a leaf, read from the node's row as the search would count and
    // evaluate it; a depth-2 search reads the rows alone. Either way the board need not make
    // the move, only take its hash words for the probes.
    const bool leaf = k.preDepth == 1;
    const bool onRows = k.preDepth <= SHALLOW_PLIES;
    // A leaf's 46 table reads are started before the child's probe, so that their misses and
    // the probe's overlap; a refuted child does not use the value.
    const int leafValue = leaf ? leafAfterFlips(board, context.rows, k.c, m.square, flips) : 0;
    const HashWords home = boardHash(board);
    if (onRows) {
        setBoardHash(board, hashAfter(context, home, k.c, m.square, flips));
    } else {
        board.makeMove(k.c, m.square, true);
    }
    const ProbeResult child = endgameProbe(context);
    int key = KEY_START;
    if (childRefutes(child, k.empties, k.beta)) {
        key = KEY_REFUTED;
    } else {
        if (child.found && (child.flags & ENDGAME_ENTRY) && child.depth == k.empties - 1 &&
            (child.flags & LOWER_BOUND) && child.score >= -k.alpha) {
            key -= KEY_CHILD_FAILS_HIGH;
        }
        if (leaf) {
            countNode(context.state);
            endVariation(context.state, k.plyOffset + 1);
            key -= leafValue;
        } else if (onRows) {
            playOnRow(board, context.rows, k.c, m.square, flips);
            key -= preSearchOnRow(context, k);
            takeBackOnRow(board);
        } else {
            advanceSearchRowByFlips(context.rows, board.ply - 1, k.c, m.square, flips);
            key -= preSearchOnRow(context, k);
        }
    }
    if (onRows) {
        setBoardHash(board, home);
    } else {
        board.unmakeMove(k.c, m.square);
    }
    const int mobility = popCount(bitmoves::moveSet(k.opp & ~m.own, m.own));
    if (key > KEY_SURE_LIMIT) {
        key += KEY_SURE_BONUS;
        if (key < KEY_REFUTED) key -= 2 * MOBILITY_WEIGHT * mobility;
    } else if (key > k.likely || m.square == k.midgameMove) {
        key += KEY_LIKELY_BONUS - MOBILITY_WEIGHT * mobility;
    }
    m.key = key;
}

// Pre-searches this deep are shared out when helpers are free: shallower ones cost less than
// a hand-off.
constexpr int SHARED_KEYING_MIN_DEPTH = 4;

// The pre-searches of a node's moves shared with the helpers: each searcher keys the moves it
// claims; the keys are those one searcher would give (their order is kept).
struct KeyingSplit {
    SplitNode shared;
    RestKeying keying;
    KeyedMove* moves;
};

void keySplitMoves(SearchContext& context, KeyingSplit& split, bool helper) {
    int index = 0, unusedAlpha = 0;
    while (split.shared.claim(index, unusedAlpha)) {
        keyMove(context, split.keying, split.moves[index]);
        if (context.deadline.expired) {
            if (helper && !splitStopped(&split.shared.point)) split.shared.stop(true);
            break;
        }
    }
}

void helpKeying(SplitPoint& point, SearchContext& context) {
    KeyingSplit& split = *static_cast<KeyingSplit*>(point.node);
    const SplitNode::Home home = split.shared.enter(context);
    loadSearchRow(context.board, context.rows);  // the node's row, on the helper's own rows
    keySplitMoves(context, split, true);
    split.shared.leave(context, home);
}

// False when the keying was left unfinished (out of time or stopped from above): the caller
// returns without storing. The node's search row is loaded unless rowLoaded says the
// selective check's search did (the searches of the head moves below write only the rows of
// later plies).
bool keyRest(SearchContext& context, int plyOffset, std::uint64_t mover, std::uint64_t opp,
             Color c, int alpha, int beta, int empties, Square midgameMove, KeyedMove* moves,
             int headCount, int count, bool rowLoaded) {
    const RestKeying keying =
        restKeying(context, plyOffset, mover, opp, c, alpha, beta, empties, midgameMove);
    prepareForHelpers(context);
    if (!rowLoaded) {
        loadSearchRowOfDiscs(context.rows, context.board.ply, c == BLACK ? mover : opp,
                             c == BLACK ? opp : mover);
    }
    if (keying.preDepth >= SHARED_KEYING_MIN_DEPTH && empties >= SPLIT_MIN_EMPTIES &&
        count - headCount >= SPLIT_MIN_MOVES && searchPool().helperIdle()) {
        const Square noBest[BEST_MOVES] = {MISS_MOVE, MISS_MOVE, MISS_MOVE, MISS_MOVE};
        // No score is reported: the window never closes and the split ends when the moves do.
        KeyingSplit split{{context, helpKeying, empties, alpha, beta, -SOLVE_INFINITE, noBest,
                           headCount, count},
                          keying,
                          moves};
        split.shared.point.node = &split;
        if (searchPool().open(split.shared.point)) {
            const SplitPoint* outer = context.split;
            context.split = &split.shared.point;
            keySplitMoves(context, split, false);
            int best = 0;
            Square bestList[BEST_MOVES];
            bool usedBelow = false;
            return split.shared.finish(context, outer, plyOffset, best, bestList, usedBelow);
        }
    }
    // Alone, a pre-search out of time is noticed by the move loop's search that follows.
    for (int i = headCount; i < count; ++i) keyMove(context, keying, moves[i]);
    return true;
}

// A solver node whose moves after the first are searched by several threads.
struct EndgameSplit {
    SplitNode shared;
    // The node, fixed while the split is open.
    int plyOffset, selectivity;
    std::uint64_t opp;
    Color c;
    const KeyedMove* moves;
};

// As the sequential loop searches a move after the first: a null window, then the full one
// if the move may be better.
int searchSplitMove(SearchContext& context, const EndgameSplit& split, int index, int alpha,
                    bool& usedBelow) {
    const KeyedMove& m = split.moves[index];
    const Color other = opponent(split.c);
    const int beta = split.shared.beta;
    context.board.makeMove(split.c, m.square, true);
    const std::uint64_t childMover = split.opp & ~m.own, childOpp = m.own;
    int v = -solveNode(context, split.plyOffset + 1, childMover, childOpp, other, -alpha - 1,
                       -alpha, split.selectivity, usedBelow, true);
    if (v > alpha && v < beta && !context.deadline.expired) {
        const int upper = split.selectivity > 0 ? SOLVE_INFINITE : -v;
        v = -solveNode(context, split.plyOffset + 1, childMover, childOpp, other, -beta, upper,
                       split.selectivity, usedBelow, true);
    }
    context.board.unmakeMove(split.c, m.square);
    return v;
}

// Moves of the split until none is left, on the master's context or a helper's.
void searchSplitMoves(SearchContext& context, EndgameSplit& split, bool helper) {
    int index = 0, alpha = 0;
    while (split.shared.claim(index, alpha)) {
        bool usedBelow = false;
        const int v = searchSplitMove(context, split, index, alpha, usedBelow);
        if (context.deadline.expired) {
            // A helper stopped from above, or out of time on a move nobody else will search.
            if (helper && !splitStopped(&split.shared.point)) split.shared.stop(true);
            break;
        }
        split.shared.report(split.moves[index].square, v, usedBelow, context.state,
                            split.plyOffset);
    }
}

void helpSplit(SplitPoint& point, SearchContext& context) {
    EndgameSplit& split = *static_cast<EndgameSplit*>(point.node);
    const SplitNode::Home home = split.shared.enter(context);
    searchSplitMoves(context, split, true);
    split.shared.leave(context, home);
}

// Whether the node is worth the helpers' start-up: enough empties and moves left, and a
// helper free to take one.
bool worthSplitting(int empties, int movesLeft) {
    return empties >= SPLIT_MIN_EMPTIES && movesLeft >= SPLIT_MIN_MOVES &&
           searchPool().helperIdle();
}

// The moves from `first` on searched with the helpers, best and the best list updated as the
// sequential loop would. UNFINISHED: out of time or stopped from above, the caller returns
// without storing; NOT_OPENED: no helper was free, the caller goes on alone.
SplitOutcome searchSplit(SearchContext& context, int plyOffset, std::uint64_t opp, Color c,
                         int alpha, int beta, int selectivity, int empties,
                         const KeyedMove* moves, int first, int count, int& best,
                         Square* bestList, bool& usedBelow) {
    EndgameSplit split{{context, helpSplit, empties, alpha, beta, best, bestList, first, count},
                       plyOffset, selectivity, opp, c, moves};
    split.shared.point.node = &split;
    if (!searchPool().open(split.shared.point)) return SplitOutcome::NOT_OPENED;
    const SplitPoint* outer = context.split;
    context.split = &split.shared.point;
    searchSplitMoves(context, split, false);
    const int before = best;
    if (!split.shared.finish(context, outer, plyOffset, best, bestList, usedBelow)) {
        return SplitOutcome::UNFINISHED;
    }
    // The best list leads with the best move.
    if (plyOffset == 0 && best > before) context.solver.rootMove = bestList[0];
    return SplitOutcome::DONE;
}

int solveNode(SearchContext& context, int plyOffset, std::uint64_t mover, std::uint64_t opp,
              Color c, int alpha, int beta, int selectivity, bool& selectiveUsed,
              bool passAllowed) {
    BoardState& board = context.board;
    const std::uint64_t filled = mover | opp;
    const int empties = BOARD_DISCS - popCount(filled);
    if (alpha >= stabilityThreshold(SOLVER_SMALL_EMPTIES + 1) &&
        stabilityCut(context, mover, opp, alpha, beta, SOLVER_SMALL_EMPTIES + 1)) {
        return alpha;
    }
    const int margin = popCount(mover) - popCount(opp);
    if (empties <= SOLVER_SMALL_EMPTIES) {
        endVariation(context.state, plyOffset);
        buildEmptyPlaces(context, filled);
        const SmallSolverPath& path = context.solver.options.smallSolvers
                                          ? *context.solver.options.smallSolvers
                                          : smallsolvers::chosenPath();
        if (empties >= ORDERED_MIN_EMPTIES)
            return path.ordered(context, mover, opp, alpha, beta, c, empties, margin, passAllowed);
        if (plyOffset == 0 && empties <= FIXED_ORDER_EMPTIES && empties > 0 && passAllowed)
            return path.smallRoot(context, mover, opp, alpha, beta, margin, empties);
        return path.small(context, mover, opp, alpha, beta, margin, empties, passAllowed);
    }

    countNode(context.state);
    if (outOfTime(context.deadline, context.state.nodes) || stoppedFromAbove(context)) return alpha;
    const ProbeResult endgameHit = endgameProbe(context);
    if (usableEndgameEntry(endgameHit, empties, selectivity, mover, opp, alpha, beta)) {
        if (endgameHit.selectivity > 0) selectiveUsed = true;
        setVariation(context.state, plyOffset, endgameHit.moves[0]);
        context.state.variationLength[plyOffset] = 1;
        if (plyOffset == 0) context.solver.rootMove = endgameHit.moves[0];
        return endgameHit.score;
    }
    const ProbeResult midgameHit = context.table->probe(board, MIDGAME_SEARCH, context.salt);

    const Square hint = endgameHit.found ? endgameHit.moves[0] : MISS_MOVE;
    bool cut = false, rowLoaded = false;
    const int cutValue = selectiveCut(context, plyOffset, mover, opp, c, alpha, beta, selectivity,
                                      empties, hint, cut, rowLoaded);
    if (cut) {
        selectiveUsed = true;
        return cutValue;
    }

    KeyedMove moves[BOARD_DISCS];
    int headCount = 0;
    const int count = orderMoves(context, plyOffset, mover, opp, c, beta, empties, endgameHit,
                                 midgameHit, moves, headCount);
    const Square midgameMove =
        midgameHit.found && (midgameHit.flags & MIDGAME_ENTRY) ? midgameHit.moves[0] : NO_MOVE;
    if (count == 0) {
        if (!passAllowed) {
            endVariation(context.state, plyOffset);
            return finalMargin(margin, empties);
        }
        return scoreAfterPass(board, [&] {
            return solveNode(context, plyOffset, opp, mover, opponent(c), -beta, -alpha,
                             selectivity, selectiveUsed, false);
        });
    }

    Square bestList[BEST_MOVES] = {MISS_MOVE, MISS_MOVE, MISS_MOVE, MISS_MOVE};
    int best = -SOLVE_INFINITE;
    bool usedBelow = false;
    bool keyed = false;
    for (int i = 0; i < count; ++i) {
        if (i == headCount && !keyed) {
            if (!keyRest(context, plyOffset, mover, opp, c, alpha, beta, empties, midgameMove,
                         moves, headCount, count, rowLoaded)) {
                return alpha;  // unfinished: nothing stored
            }
            keyed = true;
        }
        if (i >= headCount) selectNext(moves, i, count);
        const KeyedMove& m = moves[i];
        board.makeMove(c, m.square, true);
        const std::uint64_t childMover = opp & ~m.own, childOpp = m.own;
        int v;
        if (i == 0) {
            v = -solveNode(context, plyOffset + 1, childMover, childOpp, opponent(c), -beta, -alpha,
                           selectivity, usedBelow, true);
        } else {
            const int a = std::max(alpha, best);
            v = -solveNode(context, plyOffset + 1, childMover, childOpp, opponent(c), -a - 1, -a,
                           selectivity, usedBelow, true);
            if (v > a && v < beta) {
                const int upper = selectivity > 0 ? SOLVE_INFINITE : -v;
                v = -solveNode(context, plyOffset + 1, childMover, childOpp, opponent(c), -beta,
                               upper, selectivity, usedBelow, true);
            }
        }
        board.unmakeMove(c, m.square);
        if (context.deadline.expired) return alpha;  // unfinished: nothing stored
        if (v > best) {
            pushBestMove(bestList, m.square, bestListPosition(bestList, m.square));
            best = v;
            setVariation(context.state, plyOffset, m.square);
            if (plyOffset == 0) context.solver.rootMove = m.square;
            if (best >= beta) break;
        }
        if (worthSplitting(empties, count - i - 1)) {
            // Young brothers wait: once the first move is searched alone, the others left are
            // shared out, in the order the sequential loop would take them.
            if (!keyed && headCount < count) {
                if (!keyRest(context, plyOffset, mover, opp, c, alpha, beta, empties,
                             midgameMove, moves, headCount, count, rowLoaded)) {
                    return alpha;  // unfinished: nothing stored
                }
                keyed = true;
            }
            for (int j = std::max(headCount, i + 1); j < count; ++j) selectNext(moves, j, count);
            const SplitOutcome outcome =
                searchSplit(context, plyOffset, opp, c, alpha, beta, selectivity, empties, moves,
                            i + 1, count, best, bestList, usedBelow);
            if (outcome == SplitOutcome::UNFINISHED) return alpha;
            if (outcome == SplitOutcome::DONE) break;
        }
    }
    if (usedBelow) selectiveUsed = true;
    endgameStoreMoves(context, best, bestList, resultFlags(ENDGAME_SEARCH, best, alpha, beta),
                      empties, usedBelow ? selectivity : 0);
    return best;
}

// Narrow windows around the estimate: up while the result fails high, then down while it
// fails low. Selective results need not be consistent, so the window never turns back up.
int solveAround(SearchContext& context, Color c, int estimate, int selectivity) {
    int center = estimate;
    int v = solveFromPosition(context, c, center - 1, center + 1, selectivity);
    while (v >= center + 1 && center < BOARD_DISCS && !context.deadline.expired) {
        center += 2;
        v = solveFromPosition(context, c, center - 1, center + 1, selectivity);
    }
    while (v <= center - 1 && center > -BOARD_DISCS && !context.deadline.expired) {
        center -= 2;
        v = solveFromPosition(context, c, center - 1, center + 1, selectivity);
    }
    return v;
}

int resultCode(int score) {
    return score > 0 ? RESULT_WIN : score < 0 ? RESULT_LOSS : RESULT_DRAW;
}

}  // namespace

int solveFromPosition(SearchContext& context, Color c, int alpha, int beta, int selectivity) {
    BoardState& board = context.board;
    const BitboardPair sets = toBitboards(board, c);
    const std::uint64_t mover = sets.own.bits(), opp = sets.opponent.bits();
    alpha = std::clamp(alpha, -BOARD_DISCS, BOARD_DISCS);
    beta = std::clamp(beta, -BOARD_DISCS, BOARD_DISCS);
    context.solver.rootEmpties = BOARD_DISCS - popCount(mover | opp);
    copyHashKeys(context);
    context.solver.rootMove = NO_MOVE;
    prepareForHelpers(context);
    bool selectiveUsed = false;
    const int v =
        solveNode(context, 0, mover, opp, c, alpha, beta, selectivity, selectiveUsed, true);
    // A side that must pass has no move of its own; whatever the solve noted was the reply's.
    if (mobilityBits(mover, opp) == 0) context.solver.rootMove = NO_MOVE;
    return v;
}

Square solveEndgame(SearchContext& context, Color c, bool wldOnly) {
    BoardState& board = context.board;
    const int ply = board.ply;
    board.discCount[BLACK][ply] = board.countDiscs(BLACK);
    board.discCount[WHITE][ply] = board.countDiscs(WHITE);
    const int empties = BOARD_DISCS - board.discCount[BLACK][ply] - board.discCount[WHITE][ply];
    // Alone, a solve leaves the mid-game entries as they were. With helpers it keeps its
    // ordering pre-searches': the root's repeat at every window and selectivity, and the
    // table is larger then (3-5% less time on FFO #20-#39 and at 24 empties, 15 threads). A
    // solve too small to share out runs as on one thread.
    const bool shared = searchPool().threads() > 1 && empties >= SPLIT_MIN_EMPTIES;
    context.midgameTable = {.probing = true, .storing = shared};

    int estimate = 0;
    Square move = NO_MOVE;
    auto solveAt = [&](int selectivity) {
        const int v = wldOnly ? solveFromPosition(context, c, -1, 1, selectivity)
                              : solveAround(context, c, estimate, selectivity);
        if (context.solver.rootMove != NO_MOVE && !context.deadline.expired) {
            move = context.solver.rootMove;
        }
        return v;
    };
    // Out of time, the report and the move stay those of the last finished step (none: the
    // caller's), and the table use is restored.
    auto stopped = [&] {
        if (!context.deadline.expired) return false;
        context.midgameTable = {.probing = true, .storing = true};
        if (move != NO_MOVE) {
            setVariation(context.state, 0, move);
            context.state.variationLength[0] = 1;
        }
        return true;
    };
    if (empties > SELECTIVE_ABOVE_EMPTIES) {
        for (int selectivity = SELECTIVITY_STEPS - 1; selectivity >= 1; --selectivity) {
            const int v = solveAt(selectivity);
            if (stopped()) return move;
            estimate = v;
            context.state.report = {REPORT_SELECTIVE,
                                    resultCode(estimate),
                                    estimate * DISC_SCORE,
                                    CONFIDENCE[selectivity],
                                    empties,
                                    0};
        }
    }
    int score = solveAt(0);
    if (stopped()) return move;
    if (!wldOnly && score % 2 != 0) score += score > 0 ? 1 : -1;
    context.state.report = {wldOnly ? REPORT_WLD : REPORT_EXACT,
                            resultCode(score),
                            score * DISC_SCORE,
                            CONFIDENCE[0],
                            empties,
                            0};
    context.midgameTable = {.probing = true, .storing = true};
    if (move != NO_MOVE) {
        setVariation(context.state, 0, move);
        context.state.variationLength[0] = 1;
    }
    return move;
}
