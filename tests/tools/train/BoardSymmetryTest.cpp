#include "BoardSymmetry.h"

#include <gtest/gtest.h>

#include <set>

#include "TrainTestSupport.h"

namespace {

constexpr int POSITIONS = 3000;
constexpr unsigned SEED = 11;

// Square by square, as the symmetries are defined: mirror columns, mirror rows, transpose.
std::uint64_t slowTransform(std::uint64_t b, int s) {
    std::uint64_t out = 0;
    for (int bit = 0; bit < 64; ++bit) {
        if (!(b >> bit & 1)) continue;
        int x = bit % 8, y = bit / 8;
        if (s & 1) x = 7 - x;
        if (s & 2) y = 7 - y;
        if (s & 4) std::swap(x, y);
        out |= std::uint64_t{1} << (8 * y + x);
    }
    return out;
}

TEST(BoardSymmetry, EachSymmetryMovesSquaresAsDefinedAndKeepsTheRules) {
    int asymmetric = 0, count = 0;
    for (const GamePosition& p : train_test::randomPositions(POSITIONS / 10, SEED)) {
        const std::uint64_t moves = p.legalMoves();
        std::set<std::pair<std::uint64_t, std::uint64_t>> images;
        for (int s = 0; s < train::SYMMETRIES; ++s) {
            const std::uint64_t own = train::transformBits(p.moverDiscs(), s),
                                opp = train::transformBits(p.opponentDiscs(), s);
            EXPECT_EQ(own, slowTransform(p.moverDiscs(), s)) << s;
            EXPECT_EQ(opp, slowTransform(p.opponentDiscs(), s)) << s;
            EXPECT_EQ(mobilityBits(own, opp), train::transformBits(moves, s)) << s;
            images.insert({own, opp});
        }
        // The start position has two images; random play soon leaves every symmetry.
        asymmetric += images.size() == train::SYMMETRIES;
        ++count;
    }
    EXPECT_GT(asymmetric, count * 9 / 10);
}

TEST(BoardSymmetry, TheHashIsOneForAllImagesAndDiffersBetweenPositions) {
    std::set<std::pair<std::uint64_t, std::uint64_t>> canonical;
    std::set<std::uint64_t> hashes;
    for (const GamePosition& p : train_test::randomPositions(POSITIONS, SEED)) {
        const std::uint64_t hash = train::canonicalHash(p);
        for (int s = 0; s < train::SYMMETRIES; ++s) {
            EXPECT_EQ(train::canonicalHash(train::transformBits(p.moverDiscs(), s),
                                           train::transformBits(p.opponentDiscs(), s)),
                      hash)
                << s;
        }
        // The side to move is part of the position: the same discs the other way round are
        // another position, unless one is an image of the other.
        for (const auto& [own, opp] : {std::pair{p.moverDiscs(), p.opponentDiscs()},
                                       std::pair{p.opponentDiscs(), p.moverDiscs()}}) {
            const auto c = train::canonicalBoard(own, opp);
            canonical.insert({c.mover, c.opponent});
            hashes.insert(train::canonicalHash(own, opp));
        }
    }
    EXPECT_EQ(hashes.size(), canonical.size());
    EXPECT_GT(canonical.size(), POSITIONS * 3u / 2);  // the random games spread out
}

}  // namespace
