// Forward-cut statistics. Provisional: the measured entries below are fixed; the mid-game
// entries are deliberately wide, centred estimates so that forward cuts seldom fire. The
// training pipeline replaces this file with measured tables.
#include "ai/SelectivityData.h"

namespace {

constexpr float PROVISIONAL_MIDGAME_MARGIN = 4.0f;  // discs
constexpr float PROVISIONAL_MIDGAME_MARGIN_PER_DEPTH = 0.1f;
// The endgame's selective solves are always followed by a proven one, so their statistics
// only decide speed: near the measured entry, widening for shallower checks.
constexpr double PROVISIONAL_ENDGAME_DEVIATION_AT_4 = 3.72;  // discs
constexpr double PROVISIONAL_ENDGAME_DEVIATION_PER_DEPTH = 0.5;

struct MidgameEntry {
    int ply, depth;
    CutCoefficients value;
};

constexpr MidgameEntry MEASURED_MIDGAME[] = {
    {10, 1, {0.121f, -0.084f, 2.021f, 0.06f}},
    {10, 8, {-0.032f, 0.018f, 0.323f, 0.062f}},
    {30, 1, {0.093f, 0.03f, 2.713f, 0.123f}},
    {30, 8, {0.078f, -0.014f, 0.164f, 0.128f}},
};

struct EndgameEntry {
    int ply, depth;
    double mean, deviation;
};

constexpr EndgameEntry MEASURED_ENDGAME[] = {
    {40, 4, -0.34, 3.72},
};

constexpr auto makeMidgame() {
    std::array<std::array<CutCoefficients, CUT_DEPTHS>, CUT_PLIES> t{};
    for (auto& row : t) {
        for (int d = 1; d < CUT_DEPTHS; ++d) {
            row[d] = {0.0f, 0.0f, PROVISIONAL_MIDGAME_MARGIN, PROVISIONAL_MIDGAME_MARGIN_PER_DEPTH};
        }
        row[0] = {0.0f, 0.0f, 0.0f, 0.0f};  // depth 0 is never a check
    }
    for (const MidgameEntry& e : MEASURED_MIDGAME) t[e.ply][e.depth] = e.value;
    return t;
}

constexpr auto makeEndgame(bool deviation) {
    std::array<std::array<double, CUT_DEPTHS>, CUT_PLIES> t{};
    for (auto& row : t) {
        for (int d = 0; d < CUT_DEPTHS; ++d) {
            row[d] = deviation ? PROVISIONAL_ENDGAME_DEVIATION_AT_4 +
                                     PROVISIONAL_ENDGAME_DEVIATION_PER_DEPTH * (4 - d)
                               : 0.0;
        }
    }
    for (const EndgameEntry& e : MEASURED_ENDGAME) {
        t[e.ply][e.depth] = deviation ? e.deviation : e.mean;
    }
    return t;
}

}  // namespace

const std::array<std::array<CutCoefficients, CUT_DEPTHS>, CUT_PLIES> midgameCutCoefficients =
    makeMidgame();
const std::array<std::array<double, CUT_DEPTHS>, CUT_PLIES> endgameCutMean = makeEndgame(false);
const std::array<std::array<double, CUT_DEPTHS>, CUT_PLIES> endgameCutDeviation = makeEndgame(true);
