// The transposition table shared by threads: a probe racing with stores to the same bucket
// reads one whole entry or a miss, never the fields of two writes.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "ai/TranspositionTable.h"
#include "engine/Board.h"

namespace {

constexpr int WRITERS = 3, READERS = 3;
constexpr int ROUNDS = 200000;
constexpr int POSITIONS = 3;
constexpr int DEPTH_SPAN = 60, SELECTIVITY_SPAN = 10, MOVE_SPAN = 70, FIRST_MOVE = 11;

// Every field of a write follows from its score, so a read that mixes two writes shows.
int depthOf(int score) { return score % DEPTH_SPAN; }
int selectivityOf(int score) { return score % SELECTIVITY_SPAN; }
Square moveOf(int score) { return static_cast<Square>(FIRST_MOVE + score % MOVE_SPAN); }

TEST(SharedTable, ProbesRacingWithStoresSeeWholeEntries) {
    // One bucket: every position and every thread meets in the same two entries.
    auto table = std::make_unique<TranspositionTable>();
    ASSERT_TRUE(table->allocate(MIN_TABLE_BITS));
    std::vector<BoardState> positions(POSITIONS);
    for (int p = 0; p < POSITIONS; ++p) {
        positions[p].hashA = 0x9e3779b9u * static_cast<std::uint32_t>(p + 1);
        positions[p].hashB = 0x85ebca6bu * static_cast<std::uint32_t>(p + 1);
    }
    std::atomic<int> found{0}, mixed{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < WRITERS; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < ROUNDS; ++i) {
                const int score = i * WRITERS + w;
                // A depth that drops now and then lets the replacement rule take either entry.
                table->store(positions[i % POSITIONS], ENDGAME_SEARCH, score, moveOf(score),
                             ENDGAME_ENTRY | EXACT_SCORE, depthOf(score), selectivityOf(score));
            }
        });
    }
    for (int r = 0; r < READERS; ++r) {
        threads.emplace_back([&, r] {
            for (int i = 0; i < ROUNDS; ++i) {
                const ProbeResult e = table->probe(positions[(i + r) % POSITIONS], ENDGAME_SEARCH);
                if (!e.found) continue;
                found.fetch_add(1, std::memory_order_relaxed);
                if (e.depth != depthOf(e.score) || e.selectivity != selectivityOf(e.score) ||
                    e.moves[0] != moveOf(e.score) || e.flags != (ENDGAME_ENTRY | EXACT_SCORE)) {
                    mixed.fetch_add(1, std::memory_order_relaxed);
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_GT(found.load(), 0) << "the readers never met an entry: the race was not run";
}

}  // namespace
