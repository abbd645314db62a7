// The forward-cut tables fitted to measured searches, and their source file.
//
// Mid-game: for each ply and shallow depth D, the shift E and margin F (in discs) of the
// check "shallow result against a deeper one": E is the mean of (shallow - deep) over the
// deep depths R whose checks use D, F is z standard deviations of it. Stored as the group
// (a, b, c, d) = (E, 0, F, 0), since the engine takes E = a + D b and F = c + D d.
// Endgame: for each ply and depth D, the mean and the standard deviation of (shallow result
// - exact margin), in discs.
// Groups without enough measurements take the nearest measured ply's values (endgame: a
// straight line through the measured plies); the entries the engine's rules give are kept.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace train {

constexpr int CUT_TABLE_PLIES = 61;
constexpr int CUT_TABLE_DEPTHS = 9;
constexpr int MIN_GROUP_SAMPLES = 12;

// One searched position: its ply, exact margin (if solved) and score at each depth.
struct MeasuredPosition {
    int ply = 0;
    bool hasExact = false;
    int exact = 0;
    std::vector<int> score;  // by depth, entry 0 unused, 128 per disc
};

bool parsePairsLine(const std::string& line, MeasuredPosition& m);
// The measured positions of a pairs file; the error ("" when read) names the file.
std::string readPairsFile(const std::string& path, std::vector<MeasuredPosition>& out);

// Which deep depths R use shallow depth D in the mid-game checks.
std::vector<int> deepDepthsUsing(int shallow);

// The endgame check depth at each ply (0 where the solver has none).
int endgameCheckDepth(int ply);

struct CutFit {
    std::array<std::array<std::array<float, 4>, CUT_TABLE_DEPTHS>, CUT_TABLE_PLIES> midgame{};
    std::array<std::array<double, CUT_TABLE_DEPTHS>, CUT_TABLE_PLIES> endgameMean{};
    std::array<std::array<double, CUT_TABLE_DEPTHS>, CUT_TABLE_PLIES> endgameDeviation{};
    int midgameMeasured = 0;  // groups fitted from their own measurements
    int endgameMeasured = 0;
    std::vector<std::string> summary;  // a few lines for the report
};

CutFit fitCutTables(const std::vector<MeasuredPosition>& measured, double z);

// The fixed entries (ply, depth and values) that every fit keeps.
struct FixedMidgameEntry {
    int ply, depth;
    std::array<float, 4> value;
};
struct FixedEndgameEntry {
    int ply, depth;
    double mean, deviation;
};
extern const std::array<FixedMidgameEntry, 4> FIXED_MIDGAME_ENTRIES;
extern const std::array<FixedEndgameEntry, 1> FIXED_ENDGAME_ENTRIES;

std::string selectivitySource(const CutFit& fit, std::size_t positions, double z);
bool writeSelectivitySource(const std::string& path, const CutFit& fit, std::size_t positions,
                            double z);

}  // namespace train
