/*
 * Counts the leaves of the move tree through both board forms and compares them with one table.
 */
#include "BoardFixture.h"

#include "engine/Perft.h"

// Leaves of the game tree from the start position, depths 1 to 8.
constexpr std::uint64_t START_PERFT[] = {4, 12, 56, 244, 1396, 8200, 55092, 390216};

TEST_F(BoardTest, PerftFromStartThroughMailbox) {
    for (int depth = 1; depth <= 8; ++depth) {
        EXPECT_EQ(perftMailbox(depth, BLACK), START_PERFT[depth - 1]) << depth;
        // The mailbox walk plays on the shared board, so it must take back all its moves before
        // the next depth.
        EXPECT_EQ(board.ply, 0);
        EXPECT_EQ(board.flipStackTop, 0);
    }
}

TEST_F(BoardTest, PerftFromStartThroughBitboards) {
    for (int depth = 1; depth <= 8; ++depth) {
        EXPECT_EQ(perftBitboard(depth, BLACK), START_PERFT[depth - 1]) << depth;
    }
}
