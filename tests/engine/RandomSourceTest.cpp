#include <gtest/gtest.h>

#include "engine/RandomSource.h"

// Reference values computed once, outside this code base, from the generator's definition:
// an LCG fill (x 1103515245 + 12345), separation 3, 310 discarded draws.
TEST(RandomSource, SequencesAfterSeedingMatchReference) {
    struct Case {
        std::uint32_t seed;
        std::uint32_t first[8];
    } cases[] = {
        {1,
         {2078917053, 143302914, 1027100827, 1953210302, 755253631, 2002600785, 1405390230,
          45248011}},
        {12345,
         {1720401481, 2096901210, 1997223871, 1743202534, 376205223, 1143102709, 524743342,
          48316531}},
    };
    RandomSource source;
    for (const Case& c : cases) {
        source.seed(c.seed);
        for (std::uint32_t expected : c.first) EXPECT_EQ(source.next(), expected) << c.seed;
    }
}

TEST(RandomSource, ReseedingRestartsTheSequence) {
    RandomSource source;
    source.seed(7);
    std::uint32_t a[40];
    for (auto& v : a) v = source.next();
    source.seed(7);
    for (std::uint32_t v : a) {
        const std::uint32_t again = source.next();
        EXPECT_EQ(again, v);
        EXPECT_LT(again, 1u << 31);
    }
}

TEST(RandomSource, AFreshSourceBehavesAsSeededWithOne) {
    // An unseeded all-zero state would return 0 forever and stall the hash key draw.
    RandomSource fresh, seeded;
    seeded.seed(1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(fresh.next(), seeded.next());
}
