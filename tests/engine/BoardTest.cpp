/*
 * Checks the process-wide board and its tables: listing moves, making and unmaking them, the order
 * in which squares are tried, and the hash keys. Tests on a position start from the fixture's
 * fresh board or lay out their own, then compare cells, counters and hashes before and after a
 * move. Per-move data is stored by ply, which makeMove raises and unmakeMove lowers, so a test
 * must note the ply before moving to find what that move recorded.
 */
#include "BoardFixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Returns a copy, because the next generateMoves at the same ply fills the same row again. It also
// checks that NO_MOVE stands right after the last move, so the list can be walked without its
// length.
std::vector<Square> moveListOf(Color c) {
    board.generateMoves(c);
    const int ply = board.ply;
    std::vector<Square> moves(board.moveList[ply], board.moveList[ply] + board.moveListLength[ply]);
    EXPECT_EQ(board.moveList[ply][board.moveListLength[ply]], NO_MOVE);
    return moves;
}

}  // namespace

TEST_F(BoardTest, StartPositionListsBlackMovesInDefaultOrder) {
    EXPECT_EQ(moveListOf(BLACK), (std::vector<Square>{34, 43, 56, 65}));
    EXPECT_EQ(board.moveListLength[0], 4);
    EXPECT_EQ(board.countDiscs(BLACK), 2);
    EXPECT_EQ(board.countDiscs(WHITE), 2);
    EXPECT_EQ(board.ply, 0);
}

TEST_F(BoardTest, MakeAndUnmakeFirstMoveKeepsHashInStep) {
    Color before[CELL_BLOCK_SIZE];
    std::memcpy(before, board.cells, sizeof before);
    const std::uint32_t a = board.hashA, b = board.hashB;

    EXPECT_EQ(board.makeMove(BLACK, 34, true), 1);
    EXPECT_EQ(board.cells[D4], BLACK);
    EXPECT_EQ(board.cells[34], BLACK);
    EXPECT_EQ(board.ply, 1);
    // Black on d3 turns d4: black goes from 2 to 4 with the new disc and the flipped one, white
    // from 2 to 1.
    EXPECT_EQ(board.discCount[BLACK][1], 4);
    EXPECT_EQ(board.discCount[WHITE][1], 1);
    // The hashes kept up by makeMove are copied first, since computeHash writes to the same
    // fields. It gets WHITE because white is to move after black's move.
    const std::uint32_t keptA = board.hashA, keptB = board.hashB;
    board.computeHash(WHITE);
    EXPECT_EQ(keptA, board.hashA);
    EXPECT_EQ(keptB, board.hashB);

    board.unmakeMove(BLACK, 34);
    EXPECT_EQ(std::memcmp(before, board.cells, sizeof before), 0);
    EXPECT_EQ(board.ply, 0);
    EXPECT_EQ(board.flipStackTop, 0);
    EXPECT_EQ(board.hashA, a);
    EXPECT_EQ(board.hashB, b);
}

TEST_F(BoardTest, MoveClosingSeveralRunsFlipsThemAll) {
    // Black on d4 closes runs east (e4 f4), south (d5 d6) and south-east (e5).
    setPosition(
        "--------"
        "--------"
        "--------"
        "---.OOX-"
        "---OO---"
        "---OOX--"
        "---X----"
        "--------",
        BLACK);
    // The move needs an empty d4, whatever setPosition makes of the dot.
    board.cells[D4] = EMPTY;
    ASSERT_TRUE(board.isLegalMove(D4, BLACK));
    const int ply = board.ply;
    EXPECT_EQ(board.makeMove(BLACK, D4, true), 5);
    // The count is filed under the ply before the move: 2 flips east, 2 south and 1 south-east.
    EXPECT_EQ(board.flipCount[ply], 5);
    for (Square s : {45, 46, 54, 64, 55}) EXPECT_EQ(board.cells[s], BLACK) << s;
    EXPECT_EQ(board.cells[65], WHITE);  // e6 lies on no closed run
}

TEST_F(BoardTest, EdgeRunsFlipOnlyWhenClosedByOwnDisc) {
    struct Case {
        const char* firstRow;  // a1..h1; black plays a1
        int flips;
    } cases[] = {
        {"-OOOOOOX", 6},  // six discs along the edge, closed
        {"-OOOOOO-", 0},  // ended by an empty square
        {"-OOOOOOO", 0},  // ended by the frame
        {"-OX-----", 1},
    };
    for (const Case& c : cases) {
        std::string text = c.firstRow;
        text += std::string(56, '-');
        text[62] = 'X';  // keep some discs elsewhere
        text[63] = 'O';
        setPosition(text, BLACK);
        const std::uint32_t a = board.hashA;
        const int top = board.flipStackTop, ply = board.ply;
        EXPECT_EQ(board.makeMove(BLACK, A1, true), c.flips) << c.firstRow;
        // A move that flips nothing returns 0 and leaves cell, ply, flip stack and hash as they
        // were, so there is nothing to unmake.
        if (c.flips == 0) {
            EXPECT_EQ(board.cells[A1], EMPTY);
            EXPECT_EQ(board.ply, ply);
            EXPECT_EQ(board.flipStackTop, top);
            EXPECT_EQ(board.hashA, a);
        } else {
            // The bound is inclusive to cover a1 itself: 6 flips check a1 to g1.
            for (int x = 0; x <= c.flips; ++x) EXPECT_EQ(board.cells[toSquare(x, 0)], BLACK);
        }
    }
}

TEST_F(BoardTest, SquaresWithoutOpponentRunsAreNotLegal) {
    // A legal move needs a white neighbour with a black disc closing the run behind it. The
    // refused squares lack one or both.
    setPosition(
        "--------"
        "-XX-----"
        "-XX-----"
        "--------"
        "-----O--"
        "--------"
        "------OX"
        "--------",
        BLACK);
    EXPECT_FALSE(board.isLegalMove(A1, BLACK));  // next to own discs only
    EXPECT_FALSE(
        board.isLegalMove(toSquare(4, 4), BLACK));  // next to one lone white, nothing beyond
    EXPECT_FALSE(board.isLegalMove(toSquare(0, 5), BLACK));  // only empty around
    EXPECT_TRUE(board.isLegalMove(toSquare(5, 6), BLACK));   // f7: g7 white, h7 black
}

TEST_F(BoardTest, MoveListFollowsReorderedMoveOrder) {
    std::vector<Square> defaultList = moveListOf(BLACK);
    // Bring e6 to the front of row 0, as the search does with good moves.
    Square* order = board.moveOrder[0];
    Square* e6 = std::find(order, order + MOVE_ORDER_LENGTH, 65);
    // Moves e6 to the front and shifts the squares before it back by one, keeping their order.
    // This relies on e6 being in the row, or e6 + 1 would point past its end.
    std::rotate(order, e6, e6 + 1);
    EXPECT_EQ(moveListOf(BLACK), (std::vector<Square>{65, 34, 43, 56}));
    board.resetMoveOrder();
    EXPECT_EQ(moveListOf(BLACK), defaultList);
}

TEST_F(BoardTest, NextLegalMoveResumesFromCursor) {
    // The scan starts wherever the cursor stands, so it must be set to 0 first. Each call leaves
    // it where the next can go on, and at the end of the row the answer is NO_MOVE.
    board.moveCursor[0] = 0;
    EXPECT_EQ(board.nextLegalMove(BLACK), 34);
    EXPECT_EQ(board.nextLegalMove(BLACK), 43);
    EXPECT_EQ(board.nextLegalMove(BLACK), 56);
    EXPECT_EQ(board.nextLegalMove(BLACK), 65);
    EXPECT_EQ(board.nextLegalMove(BLACK), NO_MOVE);
    EXPECT_EQ(board.moveCursor[0], MOVE_ORDER_LENGTH);
}

TEST(SquareTables, UsableDirectionsAndDirectionLists) {
    // One bit per direction: the corner has three (0x51), c1 on the edge five (0x57), d4 all
    // eight.
    EXPECT_EQ(usableDirections[A1], 0x51);
    EXPECT_EQ(usableDirections[13], 0x57);  // c1
    EXPECT_EQ(usableDirections[D4], 0xff);
    EXPECT_EQ(directionList[A1][0], 1);
    EXPECT_EQ(directionList[A1][1], 10);
    EXPECT_EQ(directionList[A1][2], 11);
    // No direction has offset 0, so 0 ends the list; a square with all eight directions needs a
    // ninth entry for it.
    EXPECT_EQ(directionList[A1][3], 0);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(directionList[D4][k], DIRECTION_OFFSETS[k]);
    EXPECT_EQ(directionList[D4][8], 0);
}

TEST(SquareTables, DefaultMoveOrderHoldsEachOuterSquareOnce) {
    std::vector<Square> sorted(defaultMoveOrder.begin(), defaultMoveOrder.end());
    std::sort(sorted.begin(), sorted.end());
    // Built row by row, the squares come out in ascending order, so equality with the sorted table
    // rules out both gaps and duplicates. The four centre squares are left out: they are filled
    // from the start, and discs only change colour.
    std::vector<Square> expected;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            Square s = toSquare(x, y);
            if (s != D4 && s != E4 && s != D5 && s != E5) expected.push_back(s);
        }
    }
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(defaultMoveOrder.front(), A1);
    EXPECT_EQ(defaultMoveOrder.back(), 77);  // g7
}

TEST(HashKeys, EveryPairIsBalancedAndFarFromTheOthers) {
    for (std::uint32_t seed : {1u, 2u, 987654321u}) {
        RandomSource random;
        random.seed(seed);
        board.generateHashKeys(random);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        for (int i = 0; i < 64; ++i) {
            const Square s = toSquare(i % 8, i / 8);
            for (Color c : {BLACK, WHITE}) {
                pairs.emplace_back(board.keys.squareKeyA[c][s], board.keys.squareKeyB[c][s]);
                // One XOR with the place key both adds the disc and applies the switch key.
                EXPECT_EQ(board.keys.placeKeyA[c][s],
                          board.keys.squareKeyA[c][s] ^ board.keys.switchKeyA);
            }
            // XOR with both colours' keys removes one and adds the other, so the same flip key
            // serves either way.
            EXPECT_EQ(board.keys.flipKeyB[s],
                      board.keys.squareKeyB[BLACK][s] ^ board.keys.squareKeyB[WHITE][s]);
        }
        for (Color c : {BLACK, WHITE})
            pairs.emplace_back(board.keys.sideKeyA[c], board.keys.sideKeyB[c]);
        // 64 squares in two colours give 128 pairs, and the two side keys make 130.
        ASSERT_EQ(pairs.size(), 130u);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // Both halves count as one 64-bit key, so the set bits may stray 9 from the even 32.
            const int bits = std::popcount(pairs[i].first) + std::popcount(pairs[i].second);
            EXPECT_GE(bits, 23);
            EXPECT_LE(bits, 41);
            for (std::size_t j = 0; j < i; ++j) {
                // Each pair is also compared with the other's halves exchanged, so two keys that
                // differ only in the order of their halves fail too.
                for (bool swapped : {false, true}) {
                    const std::uint32_t a = swapped ? pairs[j].second : pairs[j].first;
                    const std::uint32_t b = swapped ? pairs[j].first : pairs[j].second;
                    const int differ =
                        std::popcount(pairs[i].first ^ a) + std::popcount(pairs[i].second ^ b);
                    EXPECT_GE(differ, 22);
                    EXPECT_LE(differ, 42);
                }
            }
        }
        // A zero key leaves a hash unchanged under XOR. Square 19 is the frame square just right
        // of h1.
        EXPECT_EQ(board.keys.squareKeyA[BLACK][0], 0u);  // frame squares carry no key
        EXPECT_EQ(board.keys.squareKeyA[WHITE][19], 0u);
    }
}
