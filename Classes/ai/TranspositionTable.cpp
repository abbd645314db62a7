#include "ai/TranspositionTable.h"

#include <memory>
#include <new>

#include "ai/Scores.h"
#include "engine/Board.h"

namespace {

constexpr int BYTE_BITS = 8;
constexpr std::uint32_t BYTE_MASK = 0xff;
constexpr int FLAGS_SHIFT = 8;
constexpr int SELECTIVITY_SHIFT = 16;
constexpr std::uint32_t INDEX_TOP_MASK = 0xff000000u;
constexpr int EXACT_BONUS = 2;
constexpr int SAME_POSITION_BONUS = 2;
constexpr int OTHER_POSITION_BONUS = 4;
constexpr std::size_t BUCKET_ENTRIES = 2;

struct Keys {
    std::uint32_t index;
    std::uint32_t check;
};

struct TableState {
    std::unique_ptr<TransEntry[]> owned;
    TransEntry fallback[BUCKET_ENTRIES] = {};
    TransEntry* entries = fallback;
    std::uint32_t mask = BUCKET_ENTRIES - 1;
    std::uint32_t salt0 = 0, salt1 = 0;
};

TableState table;

// A hint to the cache, where the compiler offers one; elsewhere nothing.
inline void prefetchForRead(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p, 0, 3);
#else
    (void)p;
#endif
}

Keys keysOf(int kind) {
    const std::uint32_t a = board.hashA ^ table.salt0;
    const std::uint32_t b = board.hashB ^ table.salt1;
    return kind == MIDGAME_SEARCH ? Keys{a, b} : Keys{b, a};
}

int entryDepth(const TransEntry& e) { return e.info & BYTE_MASK; }

std::uint32_t packInfo(std::uint32_t index, int flags, int depth, int selectivity) {
    return (index & INDEX_TOP_MASK) | (std::uint32_t(selectivity) & BYTE_MASK) << SELECTIVITY_SHIFT |
           (std::uint32_t(flags) & BYTE_MASK) << FLAGS_SHIFT | (std::uint32_t(depth) & BYTE_MASK);
}

ProbeResult missFor(std::uint32_t check) {
    return {false, UPPER_BOUND, 0, 0, SCORE_INFINITE, {MISS_MOVE, 0, 0, 0}, check};
}

void store(int kind, int score, std::uint32_t moves, int flags, int depth, int selectivity) {
    const Keys k = keysOf(kind);
    const std::uint32_t b = k.index & table.mask;
    TransEntry* first = &table.entries[b];
    TransEntry* partner = &table.entries[b ^ 1];
    TransEntry* slot;
    bool samePosition = true;
    if (first->check == k.check) {
        slot = first;
    } else if (partner->check == k.check) {
        slot = partner;
    } else {
        slot = entryDepth(*partner) < entryDepth(*first) ? partner : first;
        samePosition = false;
    }
    const int priority = depth + ((flags & EXACT_SCORE) ? EXACT_BONUS : 0) +
                         (samePosition ? SAME_POSITION_BONUS : OTHER_POSITION_BONUS);
    if (entryDepth(*slot) > priority) return;
    *slot = TransEntry{k.check, score, moves, packInfo(k.index, flags, depth, selectivity)};
}

}  // namespace

bool allocateTable(int bits) {
    table.owned.reset();
    table.entries = table.fallback;
    table.mask = BUCKET_ENTRIES - 1;
    bool ok = bits >= MIN_TABLE_BITS && bits <= MAX_TABLE_BITS;
    if (ok) {
        const std::size_t count = std::size_t{1} << bits;
        table.owned.reset(new (std::nothrow) TransEntry[count]);
        ok = table.owned != nullptr;
        if (ok) {
            table.entries = table.owned.get();
            table.mask = static_cast<std::uint32_t>(count - 1);
        }
    }
    clearTable();
    return ok;
}

void clearTable() {
    // The whole entry, not only check key and depth: a cleared entry then carries no flags
    // that a position whose check key happens to be 0 could pick up.
    for (std::size_t i = 0; i < tableEntries(); ++i) table.entries[i] = TransEntry{};
}

std::size_t tableEntries() { return std::size_t{table.mask} + 1; }

void setTableSalt(std::uint32_t s0, std::uint32_t s1) {
    table.salt0 = s0;
    table.salt1 = s1;
}

ProbeResult probeEntry(int kind) {
    const Keys k = keysOf(kind);
    const std::uint32_t b = k.index & table.mask;
    const TransEntry* e = &table.entries[b];
    if (e->check != k.check) e = &table.entries[b ^ 1];
    if (e->check != k.check || (e->info & INDEX_TOP_MASK) != (k.index & INDEX_TOP_MASK)) {
        return missFor(k.check);
    }
    ProbeResult r{true, int(e->info >> FLAGS_SHIFT & BYTE_MASK), entryDepth(*e),
                  int(e->info >> SELECTIVITY_SHIFT & BYTE_MASK), e->score, {}, k.check};
    for (int i = 0; i < STORED_MOVES; ++i) r.moves[i] = Square(e->moves >> (BYTE_BITS * i) & BYTE_MASK);
    return r;
}

void prefetchEntry(int kind, std::uint32_t hashA, std::uint32_t hashB) {
    const std::uint32_t a = hashA ^ table.salt0, b = hashB ^ table.salt1;
    const std::uint32_t index = (kind == MIDGAME_SEARCH ? a : b) & table.mask;
    // Both slots: a bucket need not sit in one cache line.
    prefetchForRead(&table.entries[index]);
    prefetchForRead(&table.entries[index ^ 1]);
}

void storeEntry(int kind, int score, Square move, int flags, int depth, int selectivity) {
    store(kind, score, static_cast<std::uint32_t>(move), flags, depth, selectivity);
}

void storeEntryMoves(int kind, int score, const Square moves[STORED_MOVES], int flags, int depth,
                     int selectivity) {
    std::uint32_t packed = 0;
    for (int i = STORED_MOVES; i-- > 0;) packed = packed << BYTE_BITS | (std::uint32_t(moves[i]) & BYTE_MASK);
    store(kind, score, packed, flags, depth, selectivity);
}

bool isStoredMoveLegal(Square s, Color c) {
    return isPlayable(s) && board.cells[s] == EMPTY && isLegalMove(s, c);
}
