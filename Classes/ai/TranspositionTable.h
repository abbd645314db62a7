// The transposition table shared by the mid-game search and the endgame solver.
//
// 2^k entries of 16 bytes; a bucket is the entry at (I & mask) and its partner at
// ((I & mask) ^ 1). The keys come from the board's hash words and the salt:
//   MIDGAME_SEARCH: index key I = hashA ^ S0, check key C = hashB ^ S1
//   ENDGAME_SEARCH: index key I = hashB ^ S1, check key C = hashA ^ S0
// so the two searches never see each other's entries for one position.
//
//   prefetch(kind, hashA, hashB)     the bucket of a position not yet on the board, fetched
//                                    into the cache ahead of its probe
//   probe(kind)                      the entry whose check key is C and whose top index byte
//                                    matches, or a miss: flags UPPER_BOUND, depth 0,
//                                    score SCORE_INFINITE, moves {D4, 0, 0, 0}
//   store(kind, score, move, flags, depth, selectivity)
//   storeMoves(kind, score, moves[4], ...)   four moves packed one per byte
//       The slot is the one already holding C, else the shallower of the two (the first on a
//       tie). The new data has priority depth + 2 (exact) + 2 (same position) or 4 (another
//       one); a slot deeper than that priority keeps its entry.
//   clear()                          every entry emptied (new game)
// S0 and S1 are the salt each call is given, the searching context's: zero outside the root
// ranking, whose candidates' sub-searches each have their own.
//
// Stored moves are bytes: a search must check them with isStoredMoveLegal before playing one.
// Nothing here allocates after allocate.
#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/Types.h"

enum SearchKind : int { MIDGAME_SEARCH = 0, ENDGAME_SEARCH = 1 };

enum TableFlags : int {
    LOWER_BOUND = 1,    // the true score is at least the stored one
    UPPER_BOUND = 2,    // the true score is at most the stored one
    EXACT_SCORE = 4,
    MIDGAME_ENTRY = 8,
    ENDGAME_ENTRY = 16,
};

constexpr int STORED_MOVES = 4;
constexpr Square MISS_MOVE = D4;        // a centre square is never empty, so never playable
constexpr int DEFAULT_TABLE_BITS = 18;  // 262144 entries, 4 MiB
constexpr int MIN_TABLE_BITS = 1;       // one bucket
constexpr int MAX_TABLE_BITS = 26;      // 1 GiB
// Searchers sharing the table fill it faster: it doubles with each doubling of the threads up
// to this many times (8x, 32 MiB by default from five threads). On 10 positions at 26 empties
// with 15 threads, 8x took 13-16% fewer nodes and some 9% less time than the one-thread size.
constexpr int MAX_SHARED_EXTRA_BITS = 3;

class BoardState;

// An entry is two words that searches on other threads may read and write at any time: the
// data word holds the moves (one square code, or four packed one per byte, first in the low
// byte) and the info (depth | flags << 8 | selectivity << 16 | top byte of the index key); the
// lock word holds the score and the check key folded with a hash of the data word, so that a
// read that mixes the words of two writes fails its check instead of passing for either. Relaxed
// loads and stores: on x86-64 plain moves, so one thread pays nothing for the safety.
struct TransEntry {
    std::atomic<std::uint64_t> lock;  // (check ^ fold(data)) << 32 | score
    std::atomic<std::uint64_t> data;  // info << 32 | moves
};
static_assert(sizeof(TransEntry) == 16);

struct ProbeResult {
    bool found;
    int flags;
    int depth;
    int selectivity;
    int score;
    Square moves[STORED_MOVES];
    std::uint32_t check;
};

struct TableSalt {
    std::uint32_t s0 = 0, s1 = 0;
};
constexpr TableSalt NO_SALT{};

// The table: one object, made once and shared by every search context (TranspositionTable&
// sharedTable()), on any number of threads at once (allocate and clear excepted). Not
// copyable: its fallback bucket is its own.
class TranspositionTable {
  public:
    TranspositionTable() = default;
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    // 2^bits entries for one searching thread (more for more: setSearchThreads), emptied. Out
    // of range or out of memory: false, and the table keeps a single bucket so probes and
    // stores stay safe.
    bool allocate(int bits);
    // The size for `threads` searchers at once: the allocated bits plus one per doubling of the
    // threads, at most MAX_SHARED_EXTRA_BITS more (and MAX_TABLE_BITS); emptied when it
    // changes. Without the memory for it, the table keeps the one-thread size. Never while a
    // search runs.
    void setSearchThreads(int threads);
    void clear();
    std::size_t entryCount() const;

    ProbeResult probe(const BoardState& board, int kind, TableSalt salt = NO_SALT) const;
    // Starts loading the bucket a later probe of the position with these hash words will
    // read, so that the probe does not wait on memory. No effect on the table's content.
    void prefetch(int kind, std::uint32_t hashA, std::uint32_t hashB,
                  TableSalt salt = NO_SALT) const;
    void store(const BoardState& board, int kind, int score, Square move, int flags, int depth,
               int selectivity, TableSalt salt = NO_SALT);
    void storeMoves(const BoardState& board, int kind, int score, const Square moves[STORED_MOVES],
                    int flags, int depth, int selectivity, TableSalt salt = NO_SALT);

  private:
    static constexpr std::size_t BUCKET_ENTRIES = 2;

    struct Keys {
        std::uint32_t index;
        std::uint32_t check;
    };

    static Keys keysOf(const BoardState& board, int kind, TableSalt salt);
    void write(const BoardState& board, int kind, int score, std::uint32_t moves, int flags,
               int depth, int selectivity, TableSalt salt);
    bool reserve(int bits);

    int oneThreadBits = 0;  // the size asked for by allocate (0: none yet)
    int extraBits = 0;      // setSearchThreads's

    std::unique_ptr<TransEntry[]> owned;
    TransEntry fallback[BUCKET_ENTRIES] = {};
    TransEntry* slots = fallback;
    std::uint32_t mask = BUCKET_ENTRIES - 1;
};

// The process's one table.
TranspositionTable& sharedTable();

// A stored move is only trusted when it is a playable, empty square that flips for c.
bool isStoredMoveLegal(const BoardState& board, Square s, Color c);

// The flag that marks the entries of a kind of search.
constexpr int entryFlagOf(int kind) {
    return kind == MIDGAME_SEARCH ? MIDGAME_ENTRY : ENDGAME_ENTRY;
}

// Whether a probe's entry gives a node searched with the window alpha..beta its score: one of
// the search's own, deep enough, stored at no more than the node's selectivity, with a bound
// on the settling side of the window. The caller still checks that its move is legal.
inline bool settlesNode(const ProbeResult& r, int kind, bool deepEnough, int maxSelectivity,
                        int alpha, int beta) {
    if (!r.found || !(r.flags & entryFlagOf(kind)) || !deepEnough) return false;
    if (r.selectivity > maxSelectivity) return false;
    return (r.flags & EXACT_SCORE) || ((r.flags & LOWER_BOUND) && r.score >= beta) ||
           ((r.flags & UPPER_BOUND) && r.score <= alpha);
}

// The flags a search stores with its best score `best` of the window alpha..beta.
constexpr int resultFlags(int kind, int best, int alpha, int beta) {
    if (best >= beta) return entryFlagOf(kind) | LOWER_BOUND;
    return entryFlagOf(kind) | (best > alpha ? EXACT_SCORE : UPPER_BOUND);
}
