/*
 * Checks the 64-bit set form of the board: the discs a move flips, the moves a side has and their
 * weight, and the counting of set bits. Discs and expected sets go through the same square-to-bit
 * mapping, so no test depends on the order of the bits. Only the start position test reads the
 * process-wide board, which its fixture sets up first.
 */
#include "BoardFixture.h"

#include <bit>
#include <random>

#include "engine/Bitboard.h"

namespace {

constexpr std::uint64_t bit(Square s) {
    return std::uint64_t{1} << bitIndex(s);
}

}  // namespace

TEST(Bitboard, A1EastwardRun) {
    std::uint64_t opp = 0;
    for (int x = 1; x <= 6; ++x) opp |= bit(toSquare(x, 0));
    const std::uint64_t own = bit(H1) | bit(H8);

    EXPECT_EQ(bitboardFlips(A1, own, opp), opp);

    // The run b1 to g1 now ends at the empty h1, so nothing may flip. The disc on h8 keeps the own
    // set from being empty.
    const std::uint64_t ownWithoutH1 = bit(H8);
    EXPECT_EQ(bitboardFlips(A1, ownWithoutH1, opp), 0u);
}

TEST_F(BoardTest, StartPositionMobility) {
    const BitboardPair sets = toBitboards(board, BLACK);
    EXPECT_EQ(sets.own.bits(), bit(E4) | bit(D5));
    EXPECT_EQ(sets.opponent.bits(), bit(D4) | bit(E5));
    const Bitboard moves = mobilitySet(sets.own, sets.opponent);
    EXPECT_EQ(moves.bits(), bit(34) | bit(43) | bit(56) | bit(65));
    EXPECT_EQ(mobilityCount(sets.own, sets.opponent), 4);
    EXPECT_EQ(weightedMobility(sets.own, sets.opponent), 512);
}

TEST(Bitboard, CornersWeighTwice) {
    // Black takes a1 over b1 and h8 over h7, and has no other move.
    const std::uint64_t own = bit(toSquare(2, 0)) | bit(toSquare(7, 5));
    const std::uint64_t opp = bit(toSquare(1, 0)) | bit(toSquare(7, 6));
    const Bitboard o = Bitboard::fromBits(own), p = Bitboard::fromBits(opp);
    EXPECT_EQ(mobilitySet(o, p).bits(), bit(A1) | bit(H8));
    // Each corner counts 2 * 128, so these two moves weigh 512, as much as the four plain moves of
    // the start position.
    EXPECT_EQ(weightedMobility(o, p), 128 * 4);
}

TEST(Bitboard, RunsCrossingBetweenWordsFlipLikeRunsWithinOne) {
    struct Case {
        Square from, through1, through2, closer;
    } cases[] = {
        {toSquare(3, 2), toSquare(3, 3), toSquare(3, 4), toSquare(3, 5)},  // d3 south to d6
        {toSquare(3, 6), toSquare(3, 5), toSquare(3, 4), toSquare(3, 3)},  // d7 north to d4
        {toSquare(1, 2), toSquare(2, 3), toSquare(3, 4), toSquare(4, 5)},  // b3 south-east
        {toSquare(6, 5), toSquare(5, 4), toSquare(4, 3), toSquare(3, 2)},  // g6 north-west
        {toSquare(6, 2), toSquare(5, 3), toSquare(4, 4), toSquare(3, 5)},  // g3 south-west
        {toSquare(1, 5), toSquare(2, 4), toSquare(3, 3), toSquare(4, 2)},  // b6 north-east
    };
    // Every line crosses between rows 4 and 5, which a run along one row cannot do, so east and
    // west are absent. The result must hold the two passed discs alone, without the move's square
    // or the closing disc.
    for (const Case& c : cases) {
        const std::uint64_t own = bit(c.closer), opp = bit(c.through1) | bit(c.through2);
        EXPECT_EQ(bitboardFlips(c.from, own, opp), opp) << c.from;
    }
}

TEST(Bitboard, PopCountCountsBothWords) {
    EXPECT_EQ(popCount64(0, 0), 0);
    EXPECT_EQ(popCount64(0xffffffffu, 0xffffffffu), 64);
    EXPECT_EQ(popCount64(0x80000001u, 0x00f00000u), 6);
    // The portable count and the one this build uses agree with the standard one.
    std::mt19937_64 rng(12);
    for (int i = 0; i < 10000; ++i) {
        const std::uint64_t b = rng() & rng();  // sparse and dense sets alike
        ASSERT_EQ(countBitsPortable(b), std::popcount(b)) << b;
        ASSERT_EQ(countBits(b), std::popcount(b)) << b;
    }
    EXPECT_EQ(countBitsPortable(~std::uint64_t{0}), 64);
}

TEST(Bitboard, FlipTableHasAFunctionForEveryPlayableSquareOnly) {
    // The loop also passes the frame squares between rows, such as 19 and 20, which must have no
    // function.
    for (Square s = A1; s <= H8; ++s) {
        EXPECT_EQ(bitboardFlipTable[s - A1] != nullptr, isPlayable(s)) << s;
    }
}
