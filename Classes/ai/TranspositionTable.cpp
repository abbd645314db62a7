/*
 * Packs search results into pairs of atomic 64-bit words and finds them again by two keys derived
 * from the board's hash words and a salt. Both store calls pack their moves into one word and meet
 * in write, which loads both slots of a bucket, picks one and saves to it or gives up; probe takes
 * the same path to the bucket and unpacks. Sizing runs through reserve, which swaps the array and
 * the mask together, so it must not overlap with searches. Slot access takes no lock: a torn entry
 * simply looks like another position.
 */
#include "ai/TranspositionTable.h"

#include <algorithm>
#include <bit>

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

// A hint to the cache, where the compiler offers one; elsewhere nothing.
inline void prefetchForRead(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p, 0, 3);
#else
    (void)p;
#endif
}

constexpr int WORD_BITS = 32;
constexpr std::uint64_t LOW_WORD = 0xffffffffu;

// One entry's fields as one read saw them.
struct EntryView {
    std::uint32_t check;
    std::int32_t score;
    std::uint32_t moves;
    std::uint32_t info;
};

// The data word hashed to 32 bits: two different data words fold alike once in 2^32, so a
// read that pairs one write's lock word with another's data word fails its check.
constexpr std::uint64_t FOLD_MULTIPLIER = 0x9e3779b97f4a7c15ull;
constexpr std::uint32_t fold(std::uint64_t data) {
    return static_cast<std::uint32_t>((data * FOLD_MULTIPLIER) >> WORD_BITS);
}

// Undoes save: XOR with the fold of the data word just read gives back the check key only if both
// words come from the same write. The caller compares that key, so nothing is rejected here.
EntryView load(const TransEntry& e) {
    const std::uint64_t lock = e.lock.load(std::memory_order_relaxed);
    const std::uint64_t data = e.data.load(std::memory_order_relaxed);
    return {static_cast<std::uint32_t>(lock >> WORD_BITS) ^ fold(data),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(lock & LOW_WORD)),
            static_cast<std::uint32_t>(data & LOW_WORD), static_cast<std::uint32_t>(data >> WORD_BITS)};
}

void save(TransEntry& e, const EntryView& v) {
    const std::uint64_t data = std::uint64_t{v.info} << WORD_BITS | v.moves;
    // The score goes through uint32_t because a negative one would otherwise sign-extend over the
    // check half: -1 must become 0x00000000ffffffff, not 64 set bits.
    const std::uint64_t lock = std::uint64_t{v.check ^ fold(data)} << WORD_BITS |
                               static_cast<std::uint32_t>(v.score);
    e.lock.store(lock, std::memory_order_relaxed);
    e.data.store(data, std::memory_order_relaxed);
}

int entryDepth(const EntryView& e) { return e.info & BYTE_MASK; }

// Each field is cut to its byte so that it cannot spill into its neighbour. Index key 0xAB123456,
// flags 12, depth 10 and selectivity 0 give 0xAB000C0A.
std::uint32_t packInfo(std::uint32_t index, int flags, int depth, int selectivity) {
    return (index & INDEX_TOP_MASK) | (std::uint32_t(selectivity) & BYTE_MASK) << SELECTIVITY_SHIFT |
           (std::uint32_t(flags) & BYTE_MASK) << FLAGS_SHIFT | (std::uint32_t(depth) & BYTE_MASK);
}

ProbeResult missFor(std::uint32_t check) {
    return {false, UPPER_BOUND, 0, 0, SCORE_INFINITE, {MISS_MOVE, 0, 0, 0}, check};
}

}  // namespace

TranspositionTable::Keys TranspositionTable::keysOf(const BoardState& board, int kind,
                                                   TableSalt salt) {
    const std::uint32_t a = board.hashA ^ salt.s0;
    const std::uint32_t b = board.hashB ^ salt.s1;
    return kind == MIDGAME_SEARCH ? Keys{a, b} : Keys{b, a};
}

void TranspositionTable::write(const BoardState& board, int kind, int score, std::uint32_t moves,
                               int flags, int depth,
                               int selectivity, TableSalt salt) {
    const Keys k = keysOf(board, kind, salt);
    const std::uint32_t b = k.index & mask;
    const EntryView first = load(slots[b]);
    // The mask is always odd (at least 1), so flipping the lowest bit stays inside the array.
    const EntryView partner = load(slots[b ^ 1]);
    const bool firstHolds = first.check == k.check;
    const bool samePosition = firstHolds || partner.check == k.check;
    // A slot with this check key is reused even if its partner is shallower, which avoids a second
    // copy in the bucket.
    const bool usePartner =
        samePosition ? !firstHolds : entryDepth(partner) < entryDepth(first);
    const std::uint32_t slot = usePartner ? b ^ 1 : b;
    const int slotDepth = entryDepth(usePartner ? partner : first);
    // A non-exact result of depth 10 has priority 12 against its own older entry, so it replaces
    // depth 12 but not 13; against another position it has 14, and 16 if exact.
    const int priority = depth + ((flags & EXACT_SCORE) ? EXACT_BONUS : 0) +
                         (samePosition ? SAME_POSITION_BONUS : OTHER_POSITION_BONUS);
    if (slotDepth > priority) return;
    save(slots[slot], {k.check, score, moves, packInfo(k.index, flags, depth, selectivity)});
}

// The old array is freed before the new one is requested, so the two never take memory together,
// but the old entries are lost even on failure. Slots and mask point at the fallback bucket first,
// which leaves a usable table whichever way this ends.
bool TranspositionTable::reserve(int bits) {
    owned.reset();
    slots = fallback;
    mask = BUCKET_ENTRIES - 1;
    bool ok = bits >= MIN_TABLE_BITS && bits <= MAX_TABLE_BITS;
    if (ok) {
        const std::size_t count = std::size_t{1} << bits;
        owned.reset(new (std::nothrow) TransEntry[count]);
        ok = owned != nullptr;
        if (ok) {
            slots = owned.get();
            mask = static_cast<std::uint32_t>(count - 1);
        }
    }
    clear();
    return ok;
}

bool TranspositionTable::allocate(int bits) {
    oneThreadBits = bits;
    const bool ok = reserve(bits);
    if (!ok || extraBits == 0) return ok;
    const int shared = std::min(bits + extraBits, MAX_TABLE_BITS);
    // A failed larger request has already dropped the first array, hence the second reserve of the
    // plain size.
    return shared == bits || reserve(shared) || reserve(bits);
}

void TranspositionTable::setSearchThreads(int threads) {
    // The doublings are log2 of the thread count, rounded up: 1 thread gives 0, 2 give 1, 3 and 4
    // give 2, 5 to 8 give 3.
    const int doublings = std::bit_width(static_cast<unsigned>(std::max(threads, 1) - 1));
    const int extra = std::min(doublings, MAX_SHARED_EXTRA_BITS);
    if (extra == extraBits) return;
    extraBits = extra;
    // Without a valid allocated size only extraBits is remembered; a later allocate applies it.
    if (oneThreadBits < MIN_TABLE_BITS || oneThreadBits > MAX_TABLE_BITS) return;
    const int bits = std::min(oneThreadBits + extraBits, MAX_TABLE_BITS);
    // At the upper limit the size may not change at all, and then the entries are kept.
    if (static_cast<std::size_t>(mask) + 1 == std::size_t{1} << bits) return;
    if (!reserve(bits)) reserve(oneThreadBits);
}

void TranspositionTable::clear() {
    // The whole entry, not only check key and depth: a cleared entry then carries no flags
    // that a position whose check key happens to be 0 could pick up.
    for (std::size_t i = 0; i < entryCount(); ++i) save(slots[i], {});
}

std::size_t TranspositionTable::entryCount() const {
    // Widened before adding, so the sum is not computed in 32 bits.
    return std::size_t{mask} + 1;
}

ProbeResult TranspositionTable::probe(const BoardState& board, int kind, TableSalt salt) const {
    const Keys k = keysOf(board, kind, salt);
    const std::uint32_t b = k.index & mask;
    EntryView e = load(slots[b]);
    if (e.check != k.check) e = load(slots[b ^ 1]);
    if (e.check != k.check || (e.info & INDEX_TOP_MASK) != (k.index & INDEX_TOP_MASK)) {
        return missFor(k.check);
    }
    ProbeResult r{true, int(e.info >> FLAGS_SHIFT & BYTE_MASK), entryDepth(e),
                  int(e.info >> SELECTIVITY_SHIFT & BYTE_MASK), e.score, {}, k.check};
    for (int i = 0; i < STORED_MOVES; ++i) r.moves[i] = Square(e.moves >> (BYTE_BITS * i) & BYTE_MASK);
    return r;
}

void TranspositionTable::prefetch(int kind, std::uint32_t hashA, std::uint32_t hashB,
                                  TableSalt salt) const {
    // Must choose the index key exactly as keysOf does, or the wrong bucket is fetched.
    const std::uint32_t a = hashA ^ salt.s0, b = hashB ^ salt.s1;
    const std::uint32_t index = (kind == MIDGAME_SEARCH ? a : b) & mask;
    // Both slots: a bucket need not sit in one cache line.
    prefetchForRead(&slots[index]);
    prefetchForRead(&slots[index ^ 1]);
}

void TranspositionTable::store(const BoardState& board, int kind, int score, Square move,
                               int flags, int depth,
                               int selectivity, TableSalt salt) {
    write(board, kind, score, static_cast<std::uint32_t>(move), flags, depth, selectivity, salt);
}

void TranspositionTable::storeMoves(const BoardState& board, int kind, int score,
                                    const Square moves[STORED_MOVES],
                                    int flags, int depth, int selectivity, TableSalt salt) {
    std::uint32_t packed = 0;
    // Packs from the last move down so that the first lands in the low byte, where probe reads it:
    // codes 1, 2, 3, 4 become 0x04030201.
    for (int i = STORED_MOVES; i-- > 0;) packed = packed << BYTE_BITS | (std::uint32_t(moves[i]) & BYTE_MASK);
    write(board, kind, score, packed, flags, depth, selectivity, salt);
}

TranspositionTable& sharedTable() {
    static TranspositionTable table;
    return table;
}

bool isStoredMoveLegal(const BoardState& board, Square s, Color c) {
    // The order matters: a stored byte can hold any value up to 255, so isPlayable has to pass
    // before s indexes cells.
    return isPlayable(s) && board.cells[s] == EMPTY && board.isLegalMove(s, c);
}
