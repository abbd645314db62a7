#include "ai/EndgameSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "ai/LastFlips.h"
#include "ai/MidgameSearch.h"
#include "ai/MoveOrder.h"
#include "ai/Scores.h"
#include "ai/SearchContext.h"
#include "ai/SearchPool.h"
#include "ai/SearchState.h"
#include "ai/SelectivityData.h"
#include "ai/SplitNode.h"
#include "ai/Stability.h"
#include "ai/TranspositionTable.h"
#include "engine/BitMoves.h"
#include "engine/Bitboard.h"
#include "engine/Board.h"
#include "engine/VectorFlips.h"

namespace {

constexpr int BOARD_DISCS = 64;
constexpr Square LIST_HEAD = 0;
constexpr Square LIST_END = 99;
constexpr int FIXED_ORDER_EMPTIES = 4;  // solved by solveTwo .. solveFour, which keep no move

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

// Minimum alpha at which the stability test is worth its cost, by empties. Set by hand with the
// first solver; no measurement of them is kept, so a change is judged by search_bench.
constexpr int NEVER = SOLVE_INFINITE;
constexpr int stabilityThreshold(int empties) {
    if (empties <= 4) return NEVER;
    if (empties == 5) return 46;
    if (empties == 6) return 38;
    if (empties == 7) return 30;
    if (empties <= 11) return 24;
    if (empties == 12) return 0;
    return 24;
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

constexpr int preSearchDepth(int empties, bool root) {
    if (empties <= 14) return 1 + (root ? 3 : 0);
    if (empties <= 19) return 2 + (root ? 2 : 0);
    if (empties <= 23) return 3 + (root ? 3 : 0);
    if (empties <= 29) return 4 + (root ? 2 : 0);
    return 6 + (root ? 2 : 0);
}

// Ordering bonus by square kind for a quadrant with odd / even parity, against the opponent's
// weighted mobility (128 a move). Set by hand with the first solver, no measurement kept.
struct SquareWeight {
    int odd, even;
};
constexpr SquareWeight CORNER_WEIGHT = {128, 24}, B1_WEIGHT = {86, 1}, C1_WEIGHT = {122, 0},
                       D1_WEIGHT = {125, 25}, B2_WEIGHT = {117, 0}, INNER_WEIGHT = {128, 0};

constexpr SquareWeight squareWeight(Square s) {
    const int x = std::min(squareColumn(s), 7 - squareColumn(s));
    const int y = std::min(squareRow(s), 7 - squareRow(s));
    const int edge = std::min(x, y), along = std::max(x, y);
    if (edge == 0) {
        constexpr SquareWeight byPlace[4] = {CORNER_WEIGHT, B1_WEIGHT, C1_WEIGHT, D1_WEIGHT};
        return byPlace[along];
    }
    return (x == 1 && y == 1) ? B2_WEIGHT : INNER_WEIGHT;
}

// Bit index and quadrant bit by square code (0 for the frame, which is never looked up).
struct SquareBits {
    std::array<int, MAILBOX_SIZE> index;
    std::array<unsigned, MAILBOX_SIZE> quadrant;
};

constexpr SquareBits SQUARE_BITS = [] {
    SquareBits t{};
    for (Square s = 0; s < MAILBOX_SIZE; ++s) {
        if (!isPlayable(s)) continue;
        t.index[s] = bitIndex(s);
        t.quadrant[s] = 1u << ((squareColumn(s) >= 4 ? 1 : 0) + (squareRow(s) >= 4 ? 2 : 0));
    }
    return t;
}();
constexpr const std::array<int, MAILBOX_SIZE>& SQUARE_BIT = SQUARE_BITS.index;

constexpr unsigned quadrantOf(Square s) {
    return SQUARE_BITS.quadrant[s];
}

constexpr std::uint64_t bitOf(Square s) {
    return std::uint64_t{1} << SQUARE_BIT[s];
}

constexpr std::uint64_t CORNER_BITS = 0x8100000000000081ull;
constexpr int MOVE_WEIGHT = 128;

// The squares next to each square (none for the frame).
constexpr std::array<std::uint64_t, MAILBOX_SIZE> NEIGHBOURS = [] {
    std::array<std::uint64_t, MAILBOX_SIZE> masks{};
    for (Square s = 0; s < MAILBOX_SIZE; ++s) {
        if (!isPlayable(s)) continue;
        for (int d : DIRECTION_OFFSETS) {
            if (isPlayable(s + d)) masks[s] |= bitOf(s + d);
        }
    }
    return masks;
}();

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

ProbeResult endgameProbe(SearchContext& context) {
    BoardState& board = context.board;
    if (!context.solver.options.table)
        return {false, UPPER_BOUND, 0, 0, SCORE_INFINITE, {MISS_MOVE, 0, 0, 0}, 0};
    return context.table->probe(board, ENDGAME_SEARCH, context.salt);
}

void endgameStore(SearchContext& context, int score, Square move, int flags, int depth,
                  int selectivity) {
    BoardState& board = context.board;
    if (context.solver.options.table)
        context.table->store(board, ENDGAME_SEARCH, score, move, flags, depth, selectivity, context.salt);
}

void endgameStoreMoves(SearchContext& context, int score, const Square* moves, int flags, int depth,
                       int selectivity) {
    BoardState& board = context.board;
    if (context.solver.options.table)
        context.table->storeMoves(board, ENDGAME_SEARCH, score, moves, flags, depth, selectivity,
                                  context.salt);
}

void unlink(SearchContext& context, Square s) {
    context.solver.empties.next[context.solver.empties.prev[s]] = context.solver.empties.next[s];
    context.solver.empties.prev[context.solver.empties.next[s]] = context.solver.empties.prev[s];
}

void relink(SearchContext& context, Square s) {
    context.solver.empties.next[context.solver.empties.prev[s]] = s;
    context.solver.empties.prev[context.solver.empties.next[s]] = s;
}

void buildEmptyList(SearchContext& context, std::uint64_t filled) {
    Square last = LIST_HEAD;
    context.solver.parity = 0;
    for (Square s : EMPTIES_ORDER) {
        if (filled & bitOf(s)) continue;
        context.solver.empties.next[last] = s;
        context.solver.empties.prev[s] = last;
        last = s;
        context.solver.parity ^= quadrantOf(s);
    }
    context.solver.empties.next[last] = LIST_END;
    context.solver.empties.prev[LIST_END] = last;
}

int popCount(std::uint64_t b) {
    return countBits(b);
}

// As weightedMobility: 128 per move, corners twice.
inline int weightedMoves(std::uint64_t own, std::uint64_t opp) {
    const std::uint64_t moves = bitmoves::moveSet(own, opp);
    return MOVE_WEIGHT * (popCount(moves) + popCount(moves & CORNER_BITS));
}

// The keys may be drawn anew at every game; a solve takes the current ones.
void copyHashKeys(SearchContext& context) {
    BoardState& board = context.board;
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const Square s = bitSquare(i);
        context.solver.keys.flipA[i] = board.keys.flipKeyA[s];
        context.solver.keys.flipB[i] = board.keys.flipKeyB[s];
        for (Color c : {BLACK, WHITE}) {
            context.solver.keys.placeA[c][i] = board.keys.placeKeyA[c][s];
            context.solver.keys.placeB[c][i] = board.keys.placeKeyB[c][s];
        }
    }
}

void noteRootMove(SearchContext& context, int empties, Square move) {
    if (empties == context.solver.rootEmpties) context.solver.rootMove = move;
}

// Stability: when even every unstable disc of the opponent turning ours cannot lift the
// score above alpha, the node fails low; otherwise the bound may still tighten beta.
bool stabilityCut(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                  int& beta, int empties) {
    if (!context.solver.options.stabilityCuts || alpha < stabilityThreshold(empties)) return false;
    if (alpha >= BOARD_DISCS - 2 * edgeStability(opp, mover)) return true;
    const int bound = BOARD_DISCS - 2 * stableDiscs(opp, mover);
    if (alpha >= bound) return true;
    if (bound < beta) beta = bound + 1;
    return false;
}

// A stored move is trusted only when it is a playable empty square that flips.
bool storedMoveLegal(Square s, std::uint64_t mover, std::uint64_t opp) {
    return isPlayable(s) && !((mover | opp) & bitOf(s)) &&
           bitmoves::flipSet(SQUARE_BIT[s], mover, opp) != 0;
}

// A stored endgame result usable at this node, or false.
bool usableEndgameEntry(const ProbeResult& r, int empties, int maxSelectivity, std::uint64_t mover,
                        std::uint64_t opp, int alpha, int beta) {
    return settlesNode(r, ENDGAME_SEARCH, r.depth == empties, maxSelectivity, alpha, beta) &&
           storedMoveLegal(r.moves[0], mover, opp);
}

// The opponent discs a move at s flips, 0 when it is illegal; only tried next to an opponent
// disc.
inline std::uint64_t flipsAt(Square s, std::uint64_t mover, std::uint64_t opp) {
    if (!(NEIGHBOURS[s] & opp)) return 0;
    if (VECTOR_FLIPS) return vectorflips::flipSet(SQUARE_BIT[s], mover, opp);
    return bitmoves::flipSet(SQUARE_BIT[s], mover, opp);
}

// The mover's set after a move at s with these flips.
inline std::uint64_t movedSet(Square s, std::uint64_t mover, std::uint64_t flips) {
    return mover | flips | bitOf(s);
}

// The last square: its flips for the mover, else for the opponent, else nobody's.
inline int lastSquare(std::uint64_t mover, std::uint64_t opp, Square s, int margin) {
    const int i = SQUARE_BIT[s];
    if (const int f = lastflips::countAt(i, mover)) return margin + 2 * f + 1;
    if (const int f = lastflips::countAt(i, opp)) return margin - 2 * f - 1;
    return margin > 0 ? margin + 1 : margin < 0 ? margin - 1 : 0;
}

int solveTwo(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
             int margin, Square s1, Square s2, bool passAllowed) {
    countNode(context.state);
    int best = -SOLVE_INFINITE;
    if (const std::uint64_t f = flipsAt(s1, mover, opp)) {
        best = -lastSquare(opp & ~f, movedSet(s1, mover, f), s2,
                           -(margin + 1 + 2 * popCount(f)));
        if (best >= beta) return best;
    }
    if (const std::uint64_t f = flipsAt(s2, mover, opp)) {
        const int v = -lastSquare(opp & ~f, movedSet(s2, mover, f), s1,
                                  -(margin + 1 + 2 * popCount(f)));
        if (v > best) best = v;
    }
    if (best != -SOLVE_INFINITE) return best;
    if (passAllowed) return -solveTwo(context, opp, mover, -beta, -alpha, -margin, s1, s2, false);
    return finalMargin(margin, 2);
}

int solveThree(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
               int margin, Square s1, Square s2, Square s3, bool passAllowed) {
    countNode(context.state);
    int best = -SOLVE_INFINITE;
    // Each move in list order, the other two squares keeping theirs.
    auto play = [&](Square s, Square a, Square b) {
        const std::uint64_t f = flipsAt(s, mover, opp);
        if (!f) return false;
        const int v =
            -solveTwo(context, opp & ~f, movedSet(s, mover, f), -beta, -std::max(alpha, best),
                      -(margin + 1 + 2 * popCount(f)), a, b, true);
        if (v > best) best = v;
        return best >= beta;
    };
    if (play(s1, s2, s3) || play(s2, s1, s3) || play(s3, s1, s2)) return best;
    if (best != -SOLVE_INFINITE) return best;
    if (passAllowed)
        return -solveThree(context, opp, mover, -beta, -alpha, -margin, s1, s2, s3, false);
    return finalMargin(margin, 3);
}

int solveFour(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
              int margin, Square s1, Square s2, Square s3, Square s4, bool passAllowed) {
    countNode(context.state);
    int best = -SOLVE_INFINITE;
    auto play = [&](Square s, Square a, Square b, Square d) {
        const std::uint64_t f = flipsAt(s, mover, opp);
        if (!f) return false;
        const int v =
            -solveThree(context, opp & ~f, movedSet(s, mover, f), -beta, -std::max(alpha, best),
                        -(margin + 1 + 2 * popCount(f)), a, b, d, true);
        if (v > best) best = v;
        return best >= beta;
    };
    if (play(s1, s2, s3, s4) || play(s2, s1, s3, s4) || play(s3, s1, s2, s4) ||
        play(s4, s1, s2, s3)) {
        return best;
    }
    if (best != -SOLVE_INFINITE) return best;
    if (passAllowed)
        return -solveFour(context, opp, mover, -beta, -alpha, -margin, s1, s2, s3, s4, false);
    return finalMargin(margin, 4);
}

constexpr int PARITY_MIN_EMPTIES = FIXED_ORDER_EMPTIES + 1;
constexpr int PARITY_MAX_EMPTIES = 8;

template <int Empties>
int solveParity(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
                int margin, bool passAllowed);

// A child of a parity solver, its solver chosen when compiled.
template <int Empties>
int solveChild(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
               int margin) {
    if constexpr (Empties == FIXED_ORDER_EMPTIES) {
        const Square* next = context.solver.empties.next;
        const Square s1 = next[LIST_HEAD], s2 = next[s1], s3 = next[s2];
        return solveFour(context, mover, opp, alpha, beta, margin, s1, s2, s3, next[s3], true);
    } else {
        return solveParity<Empties>(context, mover, opp, alpha, beta, margin, true);
    }
}

// Dispatch for the fixed-order and parity solvers, from the empties list.
int solveSmall(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
               int margin, int empties, bool passAllowed) {
    const Square* next = context.solver.empties.next;
    const Square s1 = next[LIST_HEAD];
    switch (empties) {
        case 0:
            return finalMargin(margin, 0);
        case 1:
            return lastSquare(mover, opp, s1, margin);
        case 2:
            return solveTwo(context, mover, opp, alpha, beta, margin, s1, next[s1], passAllowed);
        case 3:
            return solveThree(context, mover, opp, alpha, beta, margin, s1, next[s1],
                              next[next[s1]], passAllowed);
        case 4: {
            const Square s3 = next[next[s1]];
            return solveFour(context, mover, opp, alpha, beta, margin, s1, next[s1], s3, next[s3],
                             passAllowed);
        }
        case 5:
            return solveParity<5>(context, mover, opp, alpha, beta, margin, passAllowed);
        case 6:
            return solveParity<6>(context, mover, opp, alpha, beta, margin, passAllowed);
        case 7:
            return solveParity<7>(context, mover, opp, alpha, beta, margin, passAllowed);
        default:
            return solveParity<PARITY_MAX_EMPTIES>(context, mover, opp, alpha, beta, margin,
                                                   passAllowed);
    }
}

// The fixed-order solvers keep no move; a solve of four or fewer empties tries the root's
// moves here so that it returns one like every larger solve.
int solveSmallRoot(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                   int beta, int margin, int empties) {
    countNode(context.state);
    int best = -SOLVE_INFINITE;
    for (Square s = context.solver.empties.next[LIST_HEAD]; s != LIST_END;
         s = context.solver.empties.next[s]) {
        const std::uint64_t f = flipsAt(s, mover, opp);
        if (!f) continue;
        unlink(context, s);
        const int v =
            -solveSmall(context, opp & ~f, movedSet(s, mover, f), -beta, -std::max(alpha, best),
                        -(margin + 1 + 2 * popCount(f)), empties - 1, true);
        relink(context, s);
        if (v > best) {
            best = v;
            context.solver.rootMove = s;
            if (best >= beta) break;
        }
    }
    if (best != -SOLVE_INFINITE) return best;
    return -solveSmall(context, opp, mover, -beta, -alpha, -margin, empties, false);
}

// The moves of the parity solvers: those in quadrants with an odd number of empties first.
// Returns the best score, with the move that reached it (NO_MOVE when the mover has none).
template <int Empties>
int solveByParity(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                  int beta, int margin, Square& bestMove) {
    static_assert(Empties >= PARITY_MIN_EMPTIES && Empties <= PARITY_MAX_EMPTIES);
    int best = -SOLVE_INFINITE;
    bestMove = NO_MOVE;
    // One walk of the list: squares of odd quadrants are searched as met, the others kept.
    Square evenSquares[Empties];
    int evenCount = 0;
    auto play = [&](Square s) {
        const std::uint64_t f = flipsAt(s, mover, opp);
        if (!f) return false;
        const unsigned quadrant = quadrantOf(s);
        unlink(context, s);
        context.solver.parity ^= quadrant;
        const int v =
            -solveChild<Empties - 1>(context, opp & ~f, movedSet(s, mover, f), -beta,
                                     -std::max(alpha, best), -(margin + 1 + 2 * popCount(f)));
        context.solver.parity ^= quadrant;
        relink(context, s);
        if (v <= best) return false;
        best = v;
        bestMove = s;
        noteRootMove(context, Empties, s);
        return best >= beta;
    };
    for (Square s = context.solver.empties.next[LIST_HEAD]; s != LIST_END;
         s = context.solver.empties.next[s]) {
        if (!(context.solver.parity & quadrantOf(s))) {
            evenSquares[evenCount++] = s;
        } else if (play(s)) {
            return best;
        }
    }
    for (int i = 0; i < evenCount; ++i) {
        if (play(evenSquares[i])) return best;
    }
    return best;
}

template <int Empties>
int solveParity(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
                int margin, bool passAllowed) {
    countNode(context.state);
    if (stabilityCut(context, mover, opp, alpha, beta, Empties)) return alpha;
    Square bestMove;
    const int best = solveByParity<Empties>(context, mover, opp, alpha, beta, margin, bestMove);
    if (bestMove != NO_MOVE) return best;
    if (passAllowed)
        return -solveParity<Empties>(context, opp, mover, -beta, -alpha, -margin, false);
    return finalMargin(margin, Empties);
}

// The hash words after a move of c at s with these flips, as the board's make would leave them.
struct HashWords {
    std::uint32_t a, b;
};

inline HashWords hashAfter(SearchContext& context, HashWords h, Color c, Square s,
                           std::uint64_t flips) {
    const int i = SQUARE_BIT[s];
    h.a ^= context.solver.keys.placeA[c][i];
    h.b ^= context.solver.keys.placeB[c][i];
    for (; flips; flips &= flips - 1) {
        const int t = std::countr_zero(flips);
        h.a ^= context.solver.keys.flipA[t];
        h.b ^= context.solver.keys.flipB[t];
    }
    return h;
}

inline HashWords boardHash(const BoardState& board) {
    return {board.hashA, board.hashB};
}

inline void setBoardHash(BoardState& board, HashWords h) {
    board.hashA = h.a;
    board.hashB = h.b;
}

// 8 empties: the parity solver with the table, on the hash words the caller set.
int solveWithTable(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                   int beta, Color c, int margin, bool passAllowed) {
    BoardState& board = context.board;
    constexpr int EMPTIES = PARITY_MAX_EMPTIES;
    countNode(context.state);
    const ProbeResult hit = endgameProbe(context);
    if (usableEndgameEntry(hit, EMPTIES, 0, mover, opp, alpha, beta)) {
        noteRootMove(context, EMPTIES, hit.moves[0]);
        return hit.score;
    }
    if (stabilityCut(context, mover, opp, alpha, beta, EMPTIES)) return alpha;
    Square bestMove;
    const int best = solveByParity<EMPTIES>(context, mover, opp, alpha, beta, margin, bestMove);
    if (bestMove == NO_MOVE) {
        if (!passAllowed) return finalMargin(margin, EMPTIES);
        return scoreAfterPass(board, [&] {
            return solveWithTable(context, opp, mover, -beta, -alpha, opponent(c), -margin, false);
        });
    }
    endgameStore(context, best, bestMove, resultFlags(ENDGAME_SEARCH, best, alpha, beta), EMPTIES,
                 0);
    return best;
}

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

struct OrderedMove {
    Square square;
    int key;
    std::uint64_t flips;
    HashWords hash;  // the child's hash words
};

// 9 to 12 empties: fastest-first ordering on the bitboards. The mailbox is left alone (nothing
// below reads it); the hash words are moved along so that the table sees the right keys, and
// each child's bucket is fetched while the moves are ordered.
int solveOrdered(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                 int beta, Color c, int empties, int margin, bool passAllowed) {
    BoardState& board = context.board;
    countNode(context.state);
    const ProbeResult hit = endgameProbe(context);
    if (usableEndgameEntry(hit, empties, 0, mover, opp, alpha, beta)) {
        noteRootMove(context, empties, hit.moves[0]);
        return hit.score;
    }
    if (stabilityCut(context, mover, opp, alpha, beta, empties)) return alpha;

    const HashWords here = boardHash(context.board);
    OrderedMove moves[SOLVER_SMALL_EMPTIES];
    int count = 0;
    for (Square s = context.solver.empties.next[LIST_HEAD]; s != LIST_END;
         s = context.solver.empties.next[s]) {
        const std::uint64_t f = flipsAt(s, mover, opp);
        if (!f) continue;
        const HashWords child = hashAfter(context, here, c, s, f);
        context.table->prefetch(ENDGAME_SEARCH, child.a, child.b, context.salt);
        const SquareWeight w = squareWeight(s);
        const int weight = (context.solver.parity & quadrantOf(s)) ? w.odd : w.even;
        const int key = weight - weightedMoves(opp & ~f, movedSet(s, mover, f));
        moves[count++] = {s, key, f, child};
    }
    if (count == 0) {
        if (!passAllowed) return finalMargin(margin, empties);
        return scoreAfterPass(board, [&] {
            return solveOrdered(context, opp, mover, -beta, -alpha, opponent(c), empties, -margin,
                                false);
        });
    }

    int best = -SOLVE_INFINITE;
    Square bestMove = NO_MOVE;
    for (int i = 0; i < count; ++i) {
        selectNext(moves, i, count);
        const OrderedMove& m = moves[i];
        const unsigned quadrant = quadrantOf(m.square);
        const std::uint64_t childMover = opp & ~m.flips;
        const std::uint64_t childOpp = movedSet(m.square, mover, m.flips);
        setBoardHash(context.board, m.hash);
        unlink(context, m.square);
        context.solver.parity ^= quadrant;
        const int childMargin = -(margin + 1 + 2 * popCount(m.flips));
        const int lower = std::max(alpha, best);
        const int v = empties - 1 >= 9 ? -solveOrdered(context, childMover, childOpp, -beta, -lower,
                                                       opponent(c), empties - 1, childMargin, true)
                                       : -solveWithTable(context, childMover, childOpp, -beta,
                                                         -lower, opponent(c), childMargin, true);
        context.solver.parity ^= quadrant;
        relink(context, m.square);
        setBoardHash(context.board, here);
        if (v > best) {
            best = v;
            bestMove = m.square;
            noteRootMove(context, empties, m.square);
            if (best >= beta) break;
        }
    }
    endgameStore(context, best, bestMove, resultFlags(ENDGAME_SEARCH, best, alpha, beta), empties,
                 0);
    return best;
}

int solveNode(SearchContext& context, int plyOffset, std::uint64_t mover, std::uint64_t opp,
              Color c, int alpha, int beta, int selectivity, bool& selectiveUsed, bool passAllowed);

// The selective check of the general solver: a shallow search far outside the window
// predicts the deep result well enough at this selectivity's risk.
int selectiveCut(SearchContext& context, int plyOffset, Color c, int alpha, int beta,
                 int selectivity, int empties, Square hint, bool& cut) {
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
    const int v = searchMidgameNode(context, plyOffset, plyOffset + depth, c, low, high,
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
    for (Square s : EMPTIES_ORDER) {
        if (!(legal & bitOf(s))) continue;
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
void keyRest(SearchContext& context, int plyOffset, std::uint64_t opp, Color c, int alpha, int beta,
             int empties, Square midgameMove, KeyedMove* moves, int headCount, int count) {
    BoardState& board = context.board;
    const bool root = plyOffset == 0;
    const int preDepth = preSearchDepth(empties, root);
    const int threshold =
        ORDERING_THRESHOLDS.score[board.ply][std::min(preDepth, ORDERING_DEPTHS - 1)];
    const int likely = std::min(DISC_SCORE * alpha + threshold, KEY_SURE_LIMIT);
    const Color other = opponent(c);
    for (int i = headCount; i < count; ++i) {
        KeyedMove& m = moves[i];
        board.makeMove(c, m.square, true);
        const ProbeResult child = endgameProbe(context);
        int key = KEY_START;
        if (childRefutes(child, empties, beta)) {
            key = KEY_REFUTED;
        } else {
            if (child.found && (child.flags & ENDGAME_ENTRY) && child.depth == empties - 1 &&
                (child.flags & LOWER_BOUND) && child.score >= -alpha) {
                key -= KEY_CHILD_FAILS_HIGH;
            }
            key -= searchMidgameNode(context, plyOffset + 1, plyOffset + preDepth, other,
                                     -SOLVE_INFINITE, DISC_SCORE * (8 - alpha),
                                     {.useTable = true, .selective = true, .passAllowed = true});
        }
        board.unmakeMove(c, m.square);
        const int mobility = popCount(bitmoves::moveSet(opp & ~m.own, m.own));
        if (key > KEY_SURE_LIMIT) {
            key += KEY_SURE_BONUS;
            if (key < KEY_REFUTED) key -= 2 * MOBILITY_WEIGHT * mobility;
        } else if (key > likely || m.square == midgameMove) {
            key += KEY_LIKELY_BONUS - MOBILITY_WEIGHT * mobility;
        }
        m.key = key;
    }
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
        buildEmptyList(context, filled);
        if (empties >= 9)
            return solveOrdered(context, mover, opp, alpha, beta, c, empties, margin, passAllowed);
        if (plyOffset == 0 && empties <= FIXED_ORDER_EMPTIES && empties > 0 && passAllowed)
            return solveSmallRoot(context, mover, opp, alpha, beta, margin, empties);
        return solveSmall(context, mover, opp, alpha, beta, margin, empties, passAllowed);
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
    bool cut = false;
    const int cutValue =
        selectiveCut(context, plyOffset, c, alpha, beta, selectivity, empties, hint, cut);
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
            keyRest(context, plyOffset, opp, c, alpha, beta, empties, midgameMove, moves, headCount,
                    count);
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
                keyRest(context, plyOffset, opp, c, alpha, beta, empties, midgameMove, moves,
                        headCount, count);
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
    context.midgameTable = {.probing = true, .storing = false};
    const int empties = BOARD_DISCS - board.discCount[BLACK][ply] - board.discCount[WHITE][ply];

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
