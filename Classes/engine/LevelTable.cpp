#include "engine/LevelTable.h"

namespace {

using i16 = std::int16_t;

constexpr LevelProfile profile(int m, int x, int w, int share, int rank0 = 100, int rank1 = 0) {
    return {static_cast<i16>(m),
            static_cast<i16>(x),
            static_cast<i16>(w),
            static_cast<i16>(share),
            {static_cast<i16>(rank0), static_cast<i16>(rank1), 0, 0}};
}

constexpr LevelProfile UNUSED = profile(0, 0, 0, 0, 0);
constexpr LevelProfile UNUSED_BEST_ONLY =
    profile(0, 0, 0, 0, 100);  // a rank list that is never used

// A blend of two profiles: the second takes `share` of the plies, the first the rest.
constexpr LevelRow blend(LevelProfile first, LevelProfile second, int share) {
    first.profileShare = static_cast<i16>(100 - share);
    second.profileShare = static_cast<i16>(share);
    if (share == 0) second.rankShare[0] = 0;
    return {first, second};
}

constexpr LevelRow makeRow(int level) {
    const int L = level;
    if (L == 0 || L == 25) return {profile(1, 1, 1, 100), UNUSED};
    // Levels 1..24: the weakest search, the second-best move in 100 - 4L of the plies.
    if (L < 25) return {profile(1, 1, 1, 100, 4 * L, 100 - 4 * L), UNUSED};
    if (L < 50) return blend(profile(1, 1, 1, 0), profile(2, 2, 2, 0), 4 * (L - 25));
    if (L < 75) return blend(profile(2, 2, 2, 0), profile(3, 3, 3, 0), 4 * (L - 50));
    if (L < 85) return blend(profile(3, 3, 3, 0), profile(4, 4, 4, 0), 10 * (L - 75));
    if (L < 92) return blend(profile(4, 4, 4, 0), profile(5, 5, 5, 0), 10 * (L - 85));
    if (L == 92) return blend(profile(4, 4, 4, 0), profile(5, 5, 5, 0), 80);
    // Levels 93..100: a single profile that deepens quickly, the endgame solved ever earlier.
    constexpr int TOP[8][3] = {{5, 5, 5},   {6, 7, 7},   {7, 8, 8},    {7, 10, 10},
                               {8, 12, 12}, {9, 14, 16}, {10, 16, 18}, {12, 18, 20}};
    const int* t = TOP[L - 93];
    return {profile(t[0], t[1], t[2], 100), L == 100 ? UNUSED : UNUSED_BEST_ONLY};
}

constexpr std::array<LevelRow, LEVEL_COUNT> makeLevelTable() {
    std::array<LevelRow, LEVEL_COUNT> table{};
    for (int level = 0; level < LEVEL_COUNT; ++level) table[level] = makeRow(level);
    return table;
}

}  // namespace

const std::array<LevelRow, LEVEL_COUNT> levelTable = makeLevelTable();
