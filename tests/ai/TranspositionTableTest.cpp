/*
 * Checks the hash table that keeps search results: which entry a store displaces, what a probe
 * returns on a hit or a miss, and how the size follows requests and thread counts. Most tests
 * choose an address by writing the two hash words of the global board, without setting up a
 * matching position. SetUp allocates the shared table again before each test, so a test may leave
 * it resized or filled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "AiTestSupport.h"
#include "ai/Scores.h"
#include "ai/TranspositionTable.h"

namespace {

// Two to the power of 10, so 1024 entries.
constexpr int TEST_TABLE_BITS = 10;
// As a number 676, below 1024, so it fits within the ten index bits.
constexpr std::uint32_t BUCKET = 0x2a4;  // an even index, so its first slot is itself

// Positions told apart by their check key only: same index key, same bucket.
struct Position {
    std::uint32_t hashA, hashB;
};
// The top byte 0x5a is the same in all three as well, because a probe compares that byte besides
// the check key.
constexpr Position A{0x5a000000u | BUCKET, 0x11111111u};
constexpr Position B{0x5a000000u | BUCKET, 0x22222222u};
constexpr Position C{0x5a000000u | BUCKET, 0x33333333u};

// Changes only the hash words. The discs on the board stay as they were and no longer belong to
// the keys.
void at(Position p) {
    board.hashA = p.hashA;
    board.hashB = p.hashB;
}

// Leaves the board's keys at this position. An entry that is not exact is stored as a lower bound,
// which earns no bonus when it competes for a slot.
void store(Position p, int depth, bool exact, int score = 0) {
    at(p);
    sharedTable().store(board, MIDGAME_SEARCH, score, toSquare(2, 3),
                        MIDGAME_ENTRY | (exact ? EXACT_SCORE : LOWER_BOUND), depth, 0);
}

// Depth of the stored entry, -1 when absent.
int storedDepth(Position p) {
    at(p);
    const ProbeResult r = sharedTable().probe(board, MIDGAME_SEARCH);
    return r.found ? r.depth : -1;
}

class TranspositionTable : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(sharedTable().allocate(TEST_TABLE_BITS)); }
};

struct ReplacementCase {
    const char* name;
    int depthA, depthB;  // held first: A in the bucket's first slot, B in its partner (0: none)
    Position newPosition;
    int newDepth;
    bool newExact;
    int expectA, expectB, expectC;  // stored depth afterwards, -1 absent
};

// The cases fit one rule. A new position goes for the shallower slot and gets it if its depth + 4,
// + 2 more when exact, is at least the depth held there: exact depth 3 gives 9, which displaces 9
// but not 10. A position already in the bucket is renewed in its own slot if the new depth + 2, +
// 2 more when exact, reaches the old depth: 3 + 2 = 5 replaces 5 but not 6.
const ReplacementCase REPLACEMENT_CASES[] = {
    {"a new position takes the shallower slot", 5, 3, C, 4, false, 5, -1, 4},
    {"equal depths: the first slot", 4, 4, C, 4, false, -1, 4, 4},
    {"3 + 4 = 7 is less than a depth of 8", 8, 8, C, 3, false, 8, 8, -1},
    {"a depth-7 entry gives way to priority 7", 7, 8, C, 3, false, -1, 8, 3},
    {"exactness adds 2 over another position", 9, 9, C, 3, true, -1, 9, 3},
    {"exactness is not enough over depth 10", 10, 10, C, 3, true, 10, 10, -1},
    {"the same position shallower by 2", 5, 9, A, 3, false, 3, 9, -1},
    {"the same position shallower by 3", 6, 9, A, 3, false, 6, 9, -1},
    {"the same position, exact, shallower by 4", 7, 9, A, 3, true, 3, 9, -1},
    {"the same position, exact, shallower by 5", 8, 9, A, 3, true, 8, 9, -1},
    {"the same position found in the partner slot", 9, 2, B, 1, false, 9, 1, -1},
    {"the same position replaced though the other slot is shallower", 6, 1, A, 4, false, 4, 1, -1},
    {"into an empty partner", 6, 0, C, 2, false, 6, -1, 2},
};

TEST_F(TranspositionTable, ReplacementFollowsDepthAndPriority) {
    for (const ReplacementCase& c : REPLACEMENT_CASES) {
        SCOPED_TRACE(c.name);
        sharedTable().clear();
        // A has to go in first, while the bucket is empty, to get the first slot. The case of
        // equal depths depends on that order.
        store(A, c.depthA, false);
        if (c.depthB > 0) store(B, c.depthB, false);
        ASSERT_EQ(storedDepth(A), c.depthA);
        store(c.newPosition, c.newDepth, c.newExact);
        EXPECT_EQ(storedDepth(A), c.expectA);
        EXPECT_EQ(storedDepth(B), c.expectB);
        EXPECT_EQ(storedDepth(C), c.expectC);
    }
}

// Nothing is cleared here, so the test relies on allocate in SetUp leaving the table empty. The
// answer to a miss is harmless to a caller that does not look at found: an upper bound of
// SCORE_INFINITE limits nothing, and D4 is occupied from the start of a game.
TEST_F(TranspositionTable, AnEmptyTableMisses) {
    at(A);
    const ProbeResult r = sharedTable().probe(board, MIDGAME_SEARCH);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.flags, UPPER_BOUND);
    EXPECT_EQ(r.depth, 0);
    EXPECT_EQ(r.score, SCORE_INFINITE);
    EXPECT_EQ(r.moves[0], D4);
    EXPECT_EQ(r.moves[1], 0);
    EXPECT_EQ(r.check, A.hashB);
}

TEST_F(TranspositionTable, GivesBackWhatWasStored) {
    at(A);
    sharedTable().store(board, MIDGAME_SEARCH, -4321, toSquare(3, 2), MIDGAME_ENTRY | EXACT_SCORE, 11, 3);
    ProbeResult r = sharedTable().probe(board, MIDGAME_SEARCH);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.score, -4321);
    EXPECT_EQ(r.flags, MIDGAME_ENTRY | EXACT_SCORE);
    EXPECT_EQ(r.depth, 11);
    EXPECT_EQ(r.selectivity, 3);
    EXPECT_EQ(r.moves[0], toSquare(3, 2));
    EXPECT_EQ(r.moves[1], 0);

    // Same position, depth 12 over 11, so the entry above is replaced. The last move is NO_MOVE,
    // which need not come back as the same value, only as something that is not playable.
    const Square four[STORED_MOVES] = {A1, H8, toSquare(1, 1), NO_MOVE};
    sharedTable().storeMoves(board, MIDGAME_SEARCH, 77, four, MIDGAME_ENTRY | LOWER_BOUND, 12, 0);
    r = sharedTable().probe(board, MIDGAME_SEARCH);
    EXPECT_EQ(r.moves[0], A1);
    EXPECT_EQ(r.moves[1], H8);
    EXPECT_EQ(r.moves[2], toSquare(1, 1));
    EXPECT_FALSE(isPlayable(r.moves[3])) << "no move comes back as a square that is never legal";
}

TEST_F(TranspositionTable, MidgameAndEndgameKeysDoNotSeeEachOthersEntries) {
    // A fixed seed, so that a failing round can be repeated.
    std::mt19937 rng(5);
    for (int round = 0; round < 100; ++round) {
        sharedTable().clear();
        const Position p{static_cast<std::uint32_t>(rng()), static_cast<std::uint32_t>(rng())};
        at(p);
        sharedTable().store(board, MIDGAME_SEARCH, 1, A1, MIDGAME_ENTRY | EXACT_SCORE, 5, 0);
        EXPECT_FALSE(sharedTable().probe(board, ENDGAME_SEARCH).found);
        EXPECT_TRUE(sharedTable().probe(board, MIDGAME_SEARCH).found);
        // Without this the mid-game entry would still be there, and the mid-game probe below would
        // find it.
        sharedTable().clear();
        sharedTable().store(board, ENDGAME_SEARCH, 1, A1, ENDGAME_ENTRY | EXACT_SCORE, 5, 0);
        EXPECT_FALSE(sharedTable().probe(board, MIDGAME_SEARCH).found);
        EXPECT_TRUE(sharedTable().probe(board, ENDGAME_SEARCH).found);
    }
}

TEST_F(TranspositionTable, TheSaltSeparatesAddresses) {
    at(A);
    // The first half alters the index key and the second the check key. Here 0x2a4 xor 0x1234 is
    // 0x1090, whose low ten bits are 0x090, so the salted entry even lies in another bucket.
    const TableSalt salt{0x1234, 0x9876};
    sharedTable().store(board, MIDGAME_SEARCH, 5, A1, MIDGAME_ENTRY | EXACT_SCORE, 4, 0, salt);
    EXPECT_TRUE(sharedTable().probe(board, MIDGAME_SEARCH, salt).found);
    EXPECT_FALSE(sharedTable().probe(board, MIDGAME_SEARCH).found);
    board.hashA = A.hashA ^ 0x1234;
    board.hashB = A.hashB ^ 0x9876;
    EXPECT_TRUE(sharedTable().probe(board, MIDGAME_SEARCH).found)
        << "salted keys are the keys xor the salt";
}

// The check keys agree, so only the top byte, 0x5a when stored and 0xda when probed, can turn the
// probe away.
TEST_F(TranspositionTable, TheTopIndexByteConfirmsACheckKeyMatch) {
    store(A, 5, true);
    at({A.hashA ^ 0x80000000u, A.hashB});  // same bucket, same check key, other top byte
    EXPECT_FALSE(sharedTable().probe(board, MIDGAME_SEARCH).found);
}

TEST_F(TranspositionTable, ClearingEmptiesEveryEntry) {
    // The index key i visits each slot number once. The two keys of a bucket differ in their check
    // key, so the second goes into the empty partner and the table fills up.
    for (std::uint32_t i = 0; i < sharedTable().entryCount(); ++i) {
        at({i, ~i});
        sharedTable().store(board, MIDGAME_SEARCH, 1, A1, MIDGAME_ENTRY | EXACT_SCORE, 9, 0);
    }
    sharedTable().clear();
    for (std::uint32_t i = 0; i < sharedTable().entryCount(); ++i) {
        at({i, ~i});
        // Asserts rather than expects, so that a failure is reported once and not for up to 1024
        // entries.
        ASSERT_FALSE(sharedTable().probe(board, MIDGAME_SEARCH).found);
    }
}

TEST_F(TranspositionTable, SizeAndBadSizes) {
    EXPECT_EQ(sharedTable().entryCount(), std::size_t{1} << TEST_TABLE_BITS);
    // Sizes below and above the permitted range. The refusal shrinks the table to two entries
    // instead of keeping the old size, and it must still store and find.
    for (int bits : {0, -1, MAX_TABLE_BITS + 1}) {
        EXPECT_FALSE(sharedTable().allocate(bits));
        EXPECT_EQ(sharedTable().entryCount(), 2u) << "a single bucket stays usable";
        store(A, 3, true);
        EXPECT_EQ(storedDepth(A), 3);
    }
}

// Searchers sharing the table get a larger one, one doubling per doubling of the threads up
// to a cap; one thread always has the size asked for, also when it was asked for meanwhile.
TEST_F(TranspositionTable, SizeFollowsTheSearchThreads) {
    struct ThreadsCase {
        int threads;
        // Doublings on top of the size asked for, rounded up: 3 threads get as much as 4, and 5
        // threads get 2 to the power of 3, eight times the size.
        int extraBits;
    };
    constexpr ThreadsCase CASES[] = {{2, 1}, {3, 2}, {4, 2}, {5, 3}, {15, MAX_SHARED_EXTRA_BITS},
                                     {256, MAX_SHARED_EXTRA_BITS}, {1, 0}};
    // A table of its own keeps the thread count away from the shared one. The leading colons are
    // needed because the plain name means the fixture here.
    auto table = std::make_unique<::TranspositionTable>();
    ASSERT_TRUE(table->allocate(TEST_TABLE_BITS));
    for (const ThreadsCase& c : CASES) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads");
        table->setSearchThreads(c.threads);
        EXPECT_EQ(table->entryCount(), std::size_t{1} << (TEST_TABLE_BITS + c.extraBits));
        at(A);
        table->store(board, MIDGAME_SEARCH, 0, toSquare(2, 3), MIDGAME_ENTRY | EXACT_SCORE, 5, 0);
        EXPECT_TRUE(table->probe(board, MIDGAME_SEARCH).found);
    }
    // The new request is for 9 bits, and 4 threads add 2, which gives 11 bits or 2048 entries.
    // Back at one thread the table has the 512 entries asked for.
    table->setSearchThreads(4);
    ASSERT_TRUE(table->allocate(TEST_TABLE_BITS - 1));
    EXPECT_EQ(table->entryCount(), std::size_t{1} << (TEST_TABLE_BITS + 1));
    table->setSearchThreads(1);
    EXPECT_EQ(table->entryCount(), std::size_t{1} << (TEST_TABLE_BITS - 1));
}

// Needs real discs, unlike the tests above, because legality is judged on the board. D4 is the
// move a miss returns, so it has to be refused here.
TEST_F(TranspositionTable, StoredMovesAreCheckedBeforeUse) {
    ai_test::startBoard();
    EXPECT_TRUE(isStoredMoveLegal(board, toSquare(3, 2), BLACK));  // d3
    EXPECT_FALSE(isStoredMoveLegal(board, D4, BLACK)) << "occupied";
    EXPECT_FALSE(isStoredMoveLegal(board, A1, BLACK)) << "flips nothing";
    // Values that are no squares of the board must be refused too. 0 does occur in practice: it
    // fills the second move of an entry stored with a single one.
    for (Square s : {0, 10, 19, 89, 99, 255, NO_MOVE}) EXPECT_FALSE(isStoredMoveLegal(board, s, BLACK)) << s;
}

}  // namespace
