#include "ai/SmallSolvers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#if defined(REVERSI_SOLVER_PATH_AVX512)
#include <immintrin.h>
#endif

#include "ai/LastFlips.h"
#include "ai/Scores.h"
#include "ai/SearchContext.h"
#include "ai/SearchState.h"
#include "ai/SolverShared.h"
#include "ai/TranspositionTable.h"
#include "engine/BitMoves.h"
#include "engine/Bitboard.h"
#include "engine/Board.h"
#include "engine/VectorFlips.h"

// This file is compiled once per processor type; the build names the type. Everything the
// headers above define stays portable (any copy of an inline function the linker keeps must
// run anywhere); only what follows is compiled for the type, in a namespace of its own.
#if defined(REVERSI_SOLVER_PATH_AVX512)
#pragma GCC target("avx2,bmi,bmi2,lzcnt,popcnt,avx512f,avx512vl,avx512cd,avx512bw,avx512dq")
#define SOLVER_PATH avx512
#elif defined(REVERSI_SOLVER_PATH_AVX2)
#pragma GCC target("avx2,bmi,bmi2,lzcnt,popcnt")
#define SOLVER_PATH avx2
#else
#define SOLVER_PATH portable
#endif

namespace smallsolvers::SOLVER_PATH {

extern const SmallSolverPath PATH;

}  // namespace smallsolvers::SOLVER_PATH

namespace {

using namespace solver;

constexpr int FIXED_ORDER_EMPTIES = 4;  // solved by solveTwo .. solveFour, which keep no move

// The count the build's processor type has an instruction for.
inline int popCount(std::uint64_t b) {
#if defined(__POPCNT__)
    return __builtin_popcountll(b);
#else
    return countBitsPortable(b);
#endif
}

// The flips of a move at bit i, out of line on every path: inline, they cost the recursive
// solvers more (registers, code size) than the call saves. ffo-20-39, M nodes/s, inline
// against called: portable 28.7 / 30.6, avx2 30.7 / 31.9, avx512 34.4 / 35.3. The AVX2 path
// calls the vector routine made for it (33.6 with the portable routine, 35.7 with it).
#if defined(REVERSI_SOLVER_PATH_AVX512)
inline std::uint64_t flipsOf(int i, std::uint64_t mover, std::uint64_t opp) {
    return vectorflips::flipSet(i, mover, opp);
}
#elif defined(REVERSI_SOLVER_PATH_AVX2)
inline std::uint64_t flipsOf(int i, std::uint64_t mover, std::uint64_t opp) {
    return vectorflips::flipSetAvx2(i, mover, opp);
}
#else
[[gnu::noinline]] std::uint64_t flipsOf(int i, std::uint64_t mover, std::uint64_t opp) {
    return bitmoves::flipSet(i, mover, opp);
}
#endif

// The fixed-order solvers below work on bit indices: converted once where they are entered,
// the squares cost no lookup on each move tried.
inline constexpr std::array<std::uint64_t, BOARD_SQUARES> NEIGHBOUR_BITS = [] {
    std::array<std::uint64_t, BOARD_SQUARES> masks{};
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const int x = i % bitmoves::BOARD_SIDE, y = i / bitmoves::BOARD_SIDE;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if ((dx || dy) && nx >= 0 && nx < bitmoves::BOARD_SIDE && ny >= 0 &&
                    ny < bitmoves::BOARD_SIDE) {
                    masks[i] |= std::uint64_t{1} << (bitmoves::BOARD_SIDE * ny + nx);
                }
            }
        }
    }
    return masks;
}();

// The opponent discs a move at bit i flips, 0 when it is illegal; only tried next to an
// opponent disc.
inline std::uint64_t flipsAtBit(int i, std::uint64_t mover, std::uint64_t opp) {
    if (!(NEIGHBOUR_BITS[i] & opp)) return 0;
    return flipsOf(i, mover, opp);
}

// As movedSet, by bit index.
inline std::uint64_t movedSetAt(int i, std::uint64_t mover, std::uint64_t flips) {
    return mover | flips | (std::uint64_t{1} << i);
}

// As weightedMobility: 128 per move, corners twice.
inline int weightedMoves(std::uint64_t own, std::uint64_t opp) {
    const std::uint64_t moves = bitmoves::moveSet(own, opp);
    return MOVE_WEIGHT * (popCount(moves) + popCount(moves & CORNER_BITS));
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

// By square code, looked up where moves are ordered.
inline constexpr std::array<SquareWeight, MAILBOX_SIZE> SQUARE_WEIGHTS = [] {
    std::array<SquareWeight, MAILBOX_SIZE> weights{};
    for (Square s = 0; s < MAILBOX_SIZE; ++s) {
        if (isPlayable(s)) weights[s] = squareWeight(s);
    }
    return weights;
}();

#if defined(REVERSI_SOLVER_PATH_AVX512)
// lastflips::countAt with the column and diagonals gathered by bit extraction: a diagonal's
// discs come out packed from its first square, the square at its place among them. AVX-512
// path only: some processors of the AVX2 path extract bits in microcode, many times slower.
struct GatheredLines {
    std::uint64_t column, mainDiagonal, antiDiagonal;
    std::uint8_t x, y, mainPlace, antiPlace;
};

// The squares of the line through bit i with steps (dx, dy) both ways, i included.
constexpr std::uint64_t lineThrough(int i, int dx, int dy) {
    const int x = i % lastflips::LINE, y = i / lastflips::LINE;
    return bitmoves::rayFrom(i, dx, dy) | bitmoves::rayFrom(i, -dx, -dy) |
           (std::uint64_t{1} << (lastflips::LINE * y + x));
}

inline constexpr std::array<GatheredLines, BOARD_SQUARES> GATHERED_LINES = [] {
    std::array<GatheredLines, BOARD_SQUARES> lines{};
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const std::uint64_t below = (std::uint64_t{1} << i) - 1;
        const std::uint64_t mainDiagonal = lineThrough(i, 1, 1),
                            antiDiagonal = lineThrough(i, -1, 1);
        lines[i] = {lineThrough(i, 0, 1),
                    mainDiagonal,
                    antiDiagonal,
                    static_cast<std::uint8_t>(i % lastflips::LINE),
                    static_cast<std::uint8_t>(i / lastflips::LINE),
                    static_cast<std::uint8_t>(std::popcount(mainDiagonal & below)),
                    static_cast<std::uint8_t>(std::popcount(antiDiagonal & below))};
    }
    return lines;
}();

inline int lastFlipCount(int i, std::uint64_t mover) {
    const GatheredLines& l = GATHERED_LINES[i];
    const auto& flips = lastflips::LINE_FLIPS;
    const unsigned row =
        static_cast<unsigned>(mover >> (lastflips::LINE * l.y)) & (lastflips::PATTERNS - 1);
    return flips[l.x][row] + flips[l.y][_pext_u64(mover, l.column)] +
           flips[l.mainPlace][_pext_u64(mover, l.mainDiagonal)] +
           flips[l.antiPlace][_pext_u64(mover, l.antiDiagonal)];
}
#else
inline int lastFlipCount(int i, std::uint64_t mover) {
    return lastflips::countAt(i, mover);
}
#endif

// The last square: its flips for the mover, else for the opponent, else nobody's.
inline int lastSquare(std::uint64_t mover, std::uint64_t opp, int i, int margin) {
    if (const int f = lastFlipCount(i, mover)) return margin + 2 * f + 1;
    if (const int f = lastFlipCount(i, opp)) return margin - 2 * f - 1;
    return margin > 0 ? margin + 1 : margin < 0 ? margin - 1 : 0;
}

int solveTwo(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
             int margin, int s1, int s2, bool passAllowed) {
    countNode(context.state);
    int best = -SOLVE_INFINITE;
    if (const std::uint64_t f = flipsAtBit(s1, mover, opp)) {
        best = -lastSquare(opp & ~f, movedSetAt(s1, mover, f), s2, -(margin + 1 + 2 * popCount(f)));
        if (best >= beta) return best;
    }
    if (const std::uint64_t f = flipsAtBit(s2, mover, opp)) {
        const int v =
            -lastSquare(opp & ~f, movedSetAt(s2, mover, f), s1, -(margin + 1 + 2 * popCount(f)));
        if (v > best) best = v;
    }
    if (best != -SOLVE_INFINITE) return best;
    if (passAllowed) return -solveTwo(context, opp, mover, -beta, -alpha, -margin, s1, s2, false);
    return finalMargin(margin, 2);
}

int solveThree(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
               int margin, int s1, int s2, int s3, bool passAllowed) {
    countNode(context.state);
    int best = -SOLVE_INFINITE;
    // Each move in list order, the other two squares keeping theirs.
    auto play = [&](int s, int a, int b) {
        const std::uint64_t f = flipsAtBit(s, mover, opp);
        if (!f) return false;
        const int v =
            -solveTwo(context, opp & ~f, movedSetAt(s, mover, f), -beta, -std::max(alpha, best),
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
              int margin, int s1, int s2, int s3, int s4, bool passAllowed) {
    countNode(context.state);
    int best = -SOLVE_INFINITE;
    auto play = [&](int s, int a, int b, int d) {
        const std::uint64_t f = flipsAtBit(s, mover, opp);
        if (!f) return false;
        const int v =
            -solveThree(context, opp & ~f, movedSetAt(s, mover, f), -beta, -std::max(alpha, best),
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

inline unsigned parityOf(Places places) {
    return places >> PARITY_SHIFT;
}

inline int firstPlace(Places places) {
    return std::countr_zero(places);
}

inline Places withoutPlace(Places places, int k) {
    return places & ~(Places{1} << k);
}

template <int Empties>
int solveParity(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
                int margin, Places places, bool passAllowed);

// A child of a parity solver, its solver chosen when compiled.
template <int Empties>
int solveChild(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
               int margin, Places places) {
    if constexpr (Empties == FIXED_ORDER_EMPTIES) {
        const std::uint8_t* bit = context.solver.places.bit;
        const int k1 = firstPlace(places);
        places = withoutPlace(places, k1);
        const int k2 = firstPlace(places);
        places = withoutPlace(places, k2);
        const int k3 = firstPlace(places);
        const int k4 = firstPlace(withoutPlace(places, k3));
        return solveFour(context, mover, opp, alpha, beta, margin, bit[k1], bit[k2], bit[k3],
                         bit[k4], true);
    } else {
        return solveParity<Empties>(context, mover, opp, alpha, beta, margin, places, true);
    }
}

// Dispatch for the fixed-order and parity solvers, on a set of places.
int solveSmallPlaces(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                     int beta, int margin, int empties, Places places, bool passAllowed) {
    const std::uint8_t* bit = context.solver.places.bit;
    int k[FIXED_ORDER_EMPTIES] = {};
    Places rest = places;
    for (int j = 0; j < std::min(empties, FIXED_ORDER_EMPTIES); ++j) {
        k[j] = firstPlace(rest);
        rest = withoutPlace(rest, k[j]);
    }
    switch (empties) {
        case 0:
            return finalMargin(margin, 0);
        case 1:
            return lastSquare(mover, opp, bit[k[0]], margin);
        case 2:
            return solveTwo(context, mover, opp, alpha, beta, margin, bit[k[0]], bit[k[1]],
                            passAllowed);
        case 3:
            return solveThree(context, mover, opp, alpha, beta, margin, bit[k[0]], bit[k[1]],
                              bit[k[2]], passAllowed);
        case 4:
            return solveFour(context, mover, opp, alpha, beta, margin, bit[k[0]], bit[k[1]],
                             bit[k[2]], bit[k[3]], passAllowed);
        case 5:
            return solveParity<5>(context, mover, opp, alpha, beta, margin, places, passAllowed);
        case 6:
            return solveParity<6>(context, mover, opp, alpha, beta, margin, places, passAllowed);
        case 7:
            return solveParity<7>(context, mover, opp, alpha, beta, margin, places, passAllowed);
        default:
            return solveParity<PARITY_MAX_EMPTIES>(context, mover, opp, alpha, beta, margin, places,
                                                   passAllowed);
    }
}

// Dispatch on every empty place.
int solveSmall(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
               int margin, int empties, bool passAllowed) {
    return solveSmallPlaces(context, mover, opp, alpha, beta, margin, empties,
                            context.solver.places.all, passAllowed);
}

// The fixed-order solvers keep no move; a solve of four or fewer empties tries the root's
// moves here so that it returns one like every larger solve.
int solveSmallRoot(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                   int beta, int margin, int empties) {
    countNode(context.state);
    const Places places = context.solver.places.all;
    const EmptyPlaces& p = context.solver.places;
    int best = -SOLVE_INFINITE;
    for (Places m = places & PLACE_BITS; m; m &= m - 1) {
        const int k = firstPlace(m);
        const int i = p.bit[k];
        const std::uint64_t f = flipsAtBit(i, mover, opp);
        if (!f) continue;
        const int v = -solveSmallPlaces(context, opp & ~f, movedSetAt(i, mover, f), -beta,
                                        -std::max(alpha, best), -(margin + 1 + 2 * popCount(f)),
                                        empties - 1, withoutPlace(places, k), true);
        if (v > best) {
            best = v;
            context.solver.rootMove = p.square[k];
            if (best >= beta) break;
        }
    }
    if (best != -SOLVE_INFINITE) return best;
    return -solveSmallPlaces(context, opp, mover, -beta, -alpha, -margin, empties, places, false);
}

// The moves of the parity solvers: those in quadrants with an odd number of empties first,
// each group in list order. Returns the best score, with the move that reached it (NO_MOVE
// when the mover has none).
template <int Empties>
int solveByParity(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                  int beta, int margin, Places places, Square& bestMove) {
    static_assert(Empties >= PARITY_MIN_EMPTIES && Empties <= PARITY_MAX_EMPTIES);
    const EmptyPlaces& p = context.solver.places;
    int best = -SOLVE_INFINITE;
    bestMove = NO_MOVE;
    auto play = [&](int k) {
        const int i = p.bit[k];
        const std::uint64_t f = flipsAtBit(i, mover, opp);
        if (!f) return false;
        const int v = -solveChild<Empties - 1>(context, opp & ~f, movedSetAt(i, mover, f), -beta,
                                               -std::max(alpha, best),
                                               -(margin + 1 + 2 * popCount(f)), places ^ p.move[k]);
        if (v <= best) return false;
        best = v;
        bestMove = p.square[k];
        noteRootMove(context, Empties, bestMove);
        return best >= beta;
    };
    const Places odd = places & p.inQuadrants[parityOf(places)];
    for (Places m = odd; m; m &= m - 1) {
        if (play(firstPlace(m))) return best;
    }
    for (Places m = places & PLACE_BITS & ~odd; m; m &= m - 1) {
        if (play(firstPlace(m))) return best;
    }
    return best;
}

template <int Empties>
int solveParity(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha, int beta,
                int margin, Places places, bool passAllowed) {
    countNode(context.state);
    if (stabilityCut(context, mover, opp, alpha, beta, Empties)) return alpha;
    Square bestMove;
    const int best =
        solveByParity<Empties>(context, mover, opp, alpha, beta, margin, places, bestMove);
    if (bestMove != NO_MOVE) return best;
    if (passAllowed)
        return -solveParity<Empties>(context, opp, mover, -beta, -alpha, -margin, places, false);
    return finalMargin(margin, Empties);
}

// usableEndgameEntry with the stored move's legality tested by this path's flips: the shared
// one's portable flips, at every usable hit, cost more. ffo-20-39, M nodes/s, shared against
// this: avx512 41.3 / 42.1.
inline bool usableEntry(const ProbeResult& r, int empties, std::uint64_t mover, std::uint64_t opp,
                        int alpha, int beta) {
    const Square s = r.moves[0];
    return settlesNode(r, ENDGAME_SEARCH, r.depth == empties, 0, alpha, beta) && isPlayable(s) &&
           !((mover | opp) & bitOf(s)) && flipsAtBit(SQUARE_BIT[s], mover, opp);
}

// 8 empties: the parity solver with the table, on the hash words the caller set.
int solveWithTable(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                   int beta, Color c, int margin, Places places, bool passAllowed) {
    BoardState& board = context.board;
    constexpr int EMPTIES = PARITY_MAX_EMPTIES;
    countNode(context.state);
    const ProbeResult hit = endgameProbe(context);
    if (usableEntry(hit, EMPTIES, mover, opp, alpha, beta)) {
        noteRootMove(context, EMPTIES, hit.moves[0]);
        return hit.score;
    }
    if (stabilityCut(context, mover, opp, alpha, beta, EMPTIES)) return alpha;
    Square bestMove;
    const int best =
        solveByParity<EMPTIES>(context, mover, opp, alpha, beta, margin, places, bestMove);
    if (bestMove == NO_MOVE) {
        if (!passAllowed) return finalMargin(margin, EMPTIES);
        return scoreAfterPass(board, [&] {
            return solveWithTable(context, opp, mover, -beta, -alpha, opponent(c), -margin, places,
                                  false);
        });
    }
    endgameStore(context, best, bestMove, resultFlags(ENDGAME_SEARCH, best, alpha, beta), EMPTIES,
                 0);
    return best;
}

#if defined(REVERSI_SOLVER_PATH_AVX512)
// hashAfter without a loop over the flipped discs: each eight keys are loaded and those of
// flipped discs folded in under a mask, a fixed cost with no branch to mispredict.
constexpr int KEYS_PER_VECTOR = 8;

inline HashWords childHash(const SearchContext& context, HashWords h, Color c, Square s,
                           std::uint64_t flips) {
    // The masked forms throughout, given their own source: the plain ones start from an
    // undefined vector, which the compiler warns of.
    constexpr __mmask8 ALL_LANES = 0xff;
    constexpr __mmask8 FIRST_QUARTER = 0xf;  // its four 32-bit lanes
    const std::uint64_t* keys = context.solver.keys.flip;
    __m512i folded = _mm512_setzero_si512();
    for (int v = 0; v < BOARD_SQUARES / KEYS_PER_VECTOR; ++v) {
        const auto lanes = static_cast<__mmask8>(flips >> (KEYS_PER_VECTOR * v));
        folded = _mm512_mask_xor_epi64(folded, lanes, folded,
                                       _mm512_load_si512(keys + KEYS_PER_VECTOR * v));
    }
    // Halves folded onto each other down to one lane.
    folded = _mm512_xor_si512(folded, _mm512_mask_shuffle_i64x2(folded, ALL_LANES, folded, folded,
                                                                _MM_SHUFFLE(1, 0, 3, 2)));
    folded = _mm512_xor_si512(folded, _mm512_mask_shuffle_i64x2(folded, ALL_LANES, folded, folded,
                                                                _MM_SHUFFLE(2, 3, 0, 1)));
    folded =
        _mm512_xor_si512(folded, _mm512_mask_unpackhi_epi64(folded, ALL_LANES, folded, folded));
    const std::uint64_t both =
        bothHashWords(h.a, h.b) ^ context.solver.keys.place[c][SQUARE_BIT[s]] ^
        static_cast<std::uint64_t>(
            _mm_cvtsi128_si64(_mm512_maskz_extracti32x4_epi32(FIRST_QUARTER, folded, 0)));
    return {static_cast<std::uint32_t>(both), static_cast<std::uint32_t>(both >> HASH_WORD_BITS)};
}
#else
inline HashWords childHash(const SearchContext& context, HashWords h, Color c, Square s,
                           std::uint64_t flips) {
    return hashAfter(context, h, c, s, flips);
}
#endif

struct OrderedMove {
    int place;
    std::uint64_t flips;
    HashWords hash;  // the child's hash words
};

// The ordering keys with each move's slot in the low bits, taken ones set to TAKEN: the
// highest left is the next move, the first of equal keys first, as selectBest picks them.
// Nothing is moved or copied, and the highest of a few ints is quickly found.
constexpr int SLOT_BITS = 4;
constexpr int SLOT_MASK = (1 << SLOT_BITS) - 1;
constexpr int TAKEN = std::numeric_limits<int>::min();
static_assert(SOLVER_SMALL_EMPTIES <= SLOT_MASK + 1);

constexpr int slotKey(int key, int slot) {
    return key * (SLOT_MASK + 1) + (SLOT_MASK - slot);
}

inline int take(int* slotKeys, int highest) {
    const int slot = SLOT_MASK - (highest & SLOT_MASK);
    slotKeys[slot] = TAKEN;
    return slot;
}

inline int takeNext(int* slotKeys, int count) {
    int highest = TAKEN;
    for (int i = 0; i < count; ++i) highest = std::max(highest, slotKeys[i]);
    return take(slotKeys, highest);
}

// 9 to 12 empties: fastest-first ordering on the bitboards. The mailbox is left alone (nothing
// below reads it); the hash words are moved along so that the table sees the right keys, and
// each child's bucket is fetched while the moves are ordered.
int solveOrdered(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                 int beta, Color c, int empties, int margin, Places places, bool passAllowed) {
    BoardState& board = context.board;
    countNode(context.state);
    const ProbeResult hit = endgameProbe(context);
    if (usableEntry(hit, empties, mover, opp, alpha, beta)) {
        noteRootMove(context, empties, hit.moves[0]);
        return hit.score;
    }
    if (stabilityCut(context, mover, opp, alpha, beta, empties)) return alpha;

    const EmptyPlaces& p = context.solver.places;
    const HashWords here = boardHash(context.board);
    OrderedMove moves[SOLVER_SMALL_EMPTIES];
    int slotKeys[SOLVER_SMALL_EMPTIES];
    int highest = TAKEN;  // the first move's, found while the moves are keyed
    int count = 0;
    for (Places m = places & PLACE_BITS; m; m &= m - 1) {
        const int k = firstPlace(m);
        const Square s = p.square[k];
        const std::uint64_t f = flipsAtBit(p.bit[k], mover, opp);
        if (!f) continue;
        const HashWords child = childHash(context, here, c, s, f);
        context.table->prefetch(ENDGAME_SEARCH, child.a, child.b, context.salt);
        const SquareWeight w = SQUARE_WEIGHTS[s];
        const int weight = (parityOf(places) & p.quadrant[k]) ? w.odd : w.even;
        const int key = weight - weightedMoves(opp & ~f, movedSetAt(p.bit[k], mover, f));
        slotKeys[count] = slotKey(key, count);
        highest = std::max(highest, slotKeys[count]);
        moves[count++] = {k, f, child};
    }
    if (count == 0) {
        if (!passAllowed) return finalMargin(margin, empties);
        return scoreAfterPass(board, [&] {
            return solveOrdered(context, opp, mover, -beta, -alpha, opponent(c), empties, -margin,
                                places, false);
        });
    }

    int best = -SOLVE_INFINITE;
    Square bestMove = NO_MOVE;
    for (int i = 0; i < count; ++i) {
        const OrderedMove& m = moves[i == 0 ? take(slotKeys, highest) : takeNext(slotKeys, count)];
        const int k = m.place;
        const std::uint64_t childMover = opp & ~m.flips;
        const std::uint64_t childOpp = movedSetAt(p.bit[k], mover, m.flips);
        const Places childPlaces = places ^ p.move[k];
        setBoardHash(context.board, m.hash);
        const int childMargin = -(margin + 1 + 2 * popCount(m.flips));
        const int lower = std::max(alpha, best);
        const int v = empties - 1 >= 9
                          ? -solveOrdered(context, childMover, childOpp, -beta, -lower, opponent(c),
                                          empties - 1, childMargin, childPlaces, true)
                          : -solveWithTable(context, childMover, childOpp, -beta, -lower,
                                            opponent(c), childMargin, childPlaces, true);
        setBoardHash(context.board, here);
        if (v > best) {
            best = v;
            bestMove = p.square[k];
            noteRootMove(context, empties, bestMove);
            if (best >= beta) break;
        }
    }
    endgameStore(context, best, bestMove, resultFlags(ENDGAME_SEARCH, best, alpha, beta), empties,
                 0);
    return best;
}

// Entered on every empty place.
int solveOrderedEntry(SearchContext& context, std::uint64_t mover, std::uint64_t opp, int alpha,
                      int beta, Color c, int empties, int margin, bool passAllowed) {
    return solveOrdered(context, mover, opp, alpha, beta, c, empties, margin,
                        context.solver.places.all, passAllowed);
}
}  // namespace

namespace smallsolvers::SOLVER_PATH {

#define SOLVER_PATH_TEXT(path) #path
#define SOLVER_PATH_NAME(path) SOLVER_PATH_TEXT(path)

const SmallSolverPath PATH = {SOLVER_PATH_NAME(SOLVER_PATH), &solveOrderedEntry, &solveSmall,
                              &solveSmallRoot};

}  // namespace smallsolvers::SOLVER_PATH

#if !defined(REVERSI_SOLVER_PATH_AVX512) && !defined(REVERSI_SOLVER_PATH_AVX2)

#ifdef REVERSI_SOLVER_PATHS
namespace smallsolvers::avx2 {
extern const SmallSolverPath PATH;
}
namespace smallsolvers::avx512 {
extern const SmallSolverPath PATH;
}
#endif

namespace smallsolvers {

namespace {

struct SupportedPaths {
    std::array<const SmallSolverPath*, 3> paths{};
    std::size_t count = 0;
};

SupportedPaths findPaths() {
    SupportedPaths found;
    found.paths[found.count++] = &portable::PATH;
#ifdef REVERSI_SOLVER_PATHS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("x86-64-v3")) found.paths[found.count++] = &avx2::PATH;
    if (__builtin_cpu_supports("x86-64-v4")) found.paths[found.count++] = &avx512::PATH;
#endif
    return found;
}

const SupportedPaths& paths() {
    static const SupportedPaths found = findPaths();
    return found;
}

}  // namespace

std::span<const SmallSolverPath* const> supportedPaths() {
    return {paths().paths.data(), paths().count};
}

const SmallSolverPath& chosenPath() {
    return *paths().paths[paths().count - 1];
}

}  // namespace smallsolvers

#endif
