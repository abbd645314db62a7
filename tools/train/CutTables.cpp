#include "CutTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "FileBytes.h"
#include "InputFile.h"

namespace train {

namespace {

constexpr double DISC = 128.0;

// Remaining depth -> its checks' shallow depths, as the mid-game search has them.
struct CheckRow {
    int remaining;
    int depths[2];
};
constexpr CheckRow CHECK_ROWS[] = {
    {3, {1, 0}},  {4, {2, 0}},  {5, {1, 0}},  {6, {2, 0}},  {7, {3, 0}},  {8, {4, 0}},
    {9, {3, 0}},  {10, {4, 6}}, {11, {3, 5}}, {12, {4, 6}}, {13, {5, 7}}, {14, {6, 8}},
    {15, {5, 7}}, {16, {6, 8}}, {17, {5, 7}}, {18, {6, 8}}, {20, {8, 0}},
};

// Groups of a depth that was not measured at all keep wide values, so that their cuts
// seldom fire: a mid-game margin of 4 discs + 0.1 per depth, an endgame deviation that
// widens for shallower checks.
constexpr std::array<float, 4> UNMEASURED_MIDGAME = {0.0f, 0.0f, 4.0f, 0.1f};
double unmeasuredEndgameDeviation(int depth) {
    return 3.72 + 0.5 * (4 - depth);
}

constexpr int FIRST_ENDGAME_CHECK_PLY = 33, LAST_ENDGAME_CHECK_PLY = 47;
constexpr int LAST_ORDERING_PLY = 48;  // the solver's ordering reads plies up to here

struct Moments {
    double n = 0, sum = 0, squares = 0;
    void add(double x) {
        n += 1;
        sum += x;
        squares += x * x;
    }
    void add(const Moments& m) {
        n += m.n;
        sum += m.sum;
        squares += m.squares;
    }
    double mean() const { return n > 0 ? sum / n : 0; }
    double deviation() const {
        if (n < 2) return 0;
        const double m = mean();
        return std::sqrt(std::max(0.0, (squares - n * m * m) / (n - 1)));
    }
};

using MomentTable = std::array<std::array<Moments, CUT_TABLE_DEPTHS>, CUT_TABLE_PLIES>;

// Pools each ply with its neighbours (within `radius`) until a group has enough samples.
Moments pooled(const MomentTable& t, int ply, int depth, int radius) {
    Moments m;
    for (int p = std::max(0, ply - radius); p <= std::min(CUT_TABLE_PLIES - 1, ply + radius); ++p) {
        m.add(t[p][depth]);
    }
    return m;
}

}  // namespace

const std::array<FixedMidgameEntry, 4> FIXED_MIDGAME_ENTRIES = {{
    {10, 1, {0.121f, -0.084f, 2.021f, 0.06f}},
    {10, 8, {-0.032f, 0.018f, 0.323f, 0.062f}},
    {30, 1, {0.093f, 0.03f, 2.713f, 0.123f}},
    {30, 8, {0.078f, -0.014f, 0.164f, 0.128f}},
}};
const std::array<FixedEndgameEntry, 1> FIXED_ENDGAME_ENTRIES = {{{40, 4, -0.34, 3.72}}};

bool parsePairsLine(const std::string& line, MeasuredPosition& m) {
    std::istringstream in(line);
    std::string exact;
    if (!(in >> m.ply >> exact) || m.ply < 0 || m.ply > MAX_PLY) return false;
    m.hasExact = exact != "-";
    if (m.hasExact) {
        char* end = nullptr;
        m.exact = static_cast<int>(std::strtol(exact.c_str(), &end, 10));
        if (*end != '\0' || m.exact < -64 || m.exact > 64) return false;
    }
    m.score.assign(1, 0);
    for (int v; in >> v;) m.score.push_back(v);
    return in.eof() && m.score.size() > 1;
}

std::string readPairsFile(const std::string& path, std::vector<MeasuredPosition>& out) {
    InputFile in(path);
    if (!in) return in.error();
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        MeasuredPosition m;
        if (!parsePairsLine(line, m))
            return path + " line " + std::to_string(number) + ": not a measured position";
        out.push_back(std::move(m));
    }
    return in.error();
}

std::vector<int> deepDepthsUsing(int shallow) {
    std::vector<int> out;
    for (const CheckRow& row : CHECK_ROWS) {
        if (row.depths[0] == shallow || row.depths[1] == shallow) out.push_back(row.remaining);
    }
    return out;
}

int endgameCheckDepth(int ply) {
    if (ply < FIRST_ENDGAME_CHECK_PLY || ply > LAST_ENDGAME_CHECK_PLY) return 0;
    const int e = MAX_PLY - ply;
    return e <= 14 ? 1 : e <= 18 ? 2 : e <= 20 ? 3 : 4;
}

CutFit fitCutTables(const std::vector<MeasuredPosition>& measured, double z) {
    MomentTable mid{}, end{};
    for (const MeasuredPosition& m : measured) {
        const int deepest = static_cast<int>(m.score.size()) - 1;
        for (int d = 1; d < CUT_TABLE_DEPTHS && d <= deepest; ++d) {
            std::vector<int> deep = deepDepthsUsing(d);
            // Checks whose deep depth lies beyond the measured searches compare with the
            // deepest one measured.
            bool any = false;
            for (int r : deep) {
                if (r > deepest) continue;
                mid[m.ply][d].add((m.score[d] - m.score[r]) / DISC);
                any = true;
            }
            if (!any && deepest > d) mid[m.ply][d].add((m.score[d] - m.score[deepest]) / DISC);
            if (m.hasExact) end[m.ply][d].add(m.score[d] / DISC - m.exact);
        }
    }

    CutFit fit;
    // Mid-game groups: own ply, else widened to neighbours; unmeasured plies copy the nearest.
    std::array<std::array<bool, CUT_TABLE_DEPTHS>, CUT_TABLE_PLIES> have{};
    for (int ply = 0; ply < CUT_TABLE_PLIES; ++ply) {
        for (int d = 1; d < CUT_TABLE_DEPTHS; ++d) {
            Moments m = mid[ply][d];
            if (m.n == 0) continue;  // not measured at this ply: filled below
            for (int radius = 1; m.n < MIN_GROUP_SAMPLES && radius <= 4; ++radius)
                m = pooled(mid, ply, d, radius);
            if (m.n < MIN_GROUP_SAMPLES) continue;
            fit.midgame[ply][d] = {static_cast<float>(m.mean()), 0.0f,
                                   static_cast<float>(z * m.deviation()), 0.0f};
            have[ply][d] = true;
            ++fit.midgameMeasured;
        }
    }
    for (int d = 1; d < CUT_TABLE_DEPTHS; ++d) {
        for (int ply = 0; ply < CUT_TABLE_PLIES; ++ply) {
            if (have[ply][d]) continue;
            fit.midgame[ply][d] = UNMEASURED_MIDGAME;
            for (int k = 1; k < CUT_TABLE_PLIES; ++k) {
                const int below = ply - k, above = ply + k;
                if (below >= 0 && have[below][d]) {
                    fit.midgame[ply][d] = fit.midgame[below][d];
                    break;
                }
                if (above < CUT_TABLE_PLIES && have[above][d]) {
                    fit.midgame[ply][d] = fit.midgame[above][d];
                    break;
                }
            }
        }
    }

    // Endgame groups: measured where exact margins exist; a straight line over the measured
    // plies of each depth reaches the plies solved too rarely (the most empty squares).
    for (int d = 1; d < CUT_TABLE_DEPTHS; ++d) {
        std::vector<std::array<double, 3>> points;  // ply, mean, deviation
        for (int ply = FIRST_ENDGAME_CHECK_PLY; ply <= LAST_ORDERING_PLY; ++ply) {
            Moments m = end[ply][d];
            if (m.n == 0) continue;
            for (int radius = 1; m.n < MIN_GROUP_SAMPLES && radius <= 2; ++radius)
                m = pooled(end, ply, d, radius);
            if (m.n < MIN_GROUP_SAMPLES) continue;
            fit.endgameMean[ply][d] = m.mean();
            fit.endgameDeviation[ply][d] = m.deviation();
            points.push_back({double(ply), m.mean(), m.deviation()});
            ++fit.endgameMeasured;
        }
        if (points.empty()) {
            for (int ply = 0; ply < CUT_TABLE_PLIES; ++ply)
                fit.endgameDeviation[ply][d] = unmeasuredEndgameDeviation(d);
            continue;
        }
        // Least-squares lines of mean and deviation against the ply.
        double sx = 0, sy = 0, ss = 0, sxx = 0, sxy = 0, sxs = 0;
        for (const auto& p : points) {
            sx += p[0], sy += p[1], ss += p[2], sxx += p[0] * p[0], sxy += p[0] * p[1],
                sxs += p[0] * p[2];
        }
        const double n = points.size(), den = n * sxx - sx * sx;
        const double bm = den > 0 ? (n * sxy - sx * sy) / den : 0, am = (sy - bm * sx) / n;
        const double bs = den > 0 ? (n * sxs - sx * ss) / den : 0, as = (ss - bs * sx) / n;
        const int firstMeasured = static_cast<int>(points.front()[0]);
        const int lastMeasured = static_cast<int>(points.back()[0]);
        for (int ply = 0; ply < CUT_TABLE_PLIES; ++ply) {
            if (ply >= firstMeasured && ply <= lastMeasured && fit.endgameDeviation[ply][d] > 0)
                continue;
            const int at = std::clamp(ply, FIRST_ENDGAME_CHECK_PLY, LAST_ORDERING_PLY);
            if (at < firstMeasured) {
                fit.endgameMean[ply][d] = am + bm * at;
                fit.endgameDeviation[ply][d] = std::max(points.front()[2], as + bs * at);
            } else {
                const auto& nearest = at > lastMeasured ? points.back() : points.front();
                fit.endgameMean[ply][d] = nearest[1];
                fit.endgameDeviation[ply][d] = nearest[2];
            }
        }
    }

    for (const FixedMidgameEntry& e : FIXED_MIDGAME_ENTRIES) fit.midgame[e.ply][e.depth] = e.value;
    for (const FixedEndgameEntry& e : FIXED_ENDGAME_ENTRIES) {
        fit.endgameMean[e.ply][e.depth] = e.mean;
        fit.endgameDeviation[e.ply][e.depth] = e.deviation;
    }
    for (int ply : {10, 20, 30, 40}) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "midgame ply=%d shift_d2=%.3f margin_d2=%.3f shift_d4=%.3f margin_d4=%.3f "
                      "shift_d6=%.3f margin_d6=%.3f",
                      ply, fit.midgame[ply][2][0], fit.midgame[ply][2][2], fit.midgame[ply][4][0],
                      fit.midgame[ply][4][2], fit.midgame[ply][6][0], fit.midgame[ply][6][2]);
        fit.summary.push_back(line);
    }
    for (int ply : {34, 38, 40, 42, 46}) {
        const int d = std::max(1, endgameCheckDepth(ply));
        char line[256];
        std::snprintf(line, sizeof line, "endgame ply=%d depth=%d mean=%.3f deviation=%.3f", ply, d,
                      fit.endgameMean[ply][d], fit.endgameDeviation[ply][d]);
        fit.summary.push_back(line);
    }
    return fit;
}

namespace {

// Three decimals are what the measurements carry; the fixed entries print back exactly.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    if (s == "-0.000") s = "0.000";
    return s;
}

}  // namespace

std::string selectivitySource(const CutFit& fit, std::size_t positions, double z) {
    std::ostringstream out;
    out << "// Generated by tools/train (train-cuts fit) from " << positions
        << " searched positions of validation games,\n"
           "// with the shipped evaluation: mid-game margins are "
        << z
        << " standard deviations of (shallow - deep); endgame\n"
           "// means and deviations are of (shallow - exact), in discs. Do not edit: "
           "tools/train/run-pipeline\n"
           "// remakes it (its cuts step).\n"
           "#include \"ai/SelectivityData.h\"\n\n"
           "// {a, b, c, d} by ply, then by shallow depth 0..8: shift a + D b, margin c + D d.\n"
           "const std::array<std::array<CutCoefficients, CUT_DEPTHS>, CUT_PLIES> "
           "midgameCutCoefficients = {{\n";
    for (int ply = 0; ply < CUT_TABLE_PLIES; ++ply) {
        out << "    {{";
        for (int d = 0; d < CUT_TABLE_DEPTHS; ++d) {
            const auto& g = fit.midgame[ply][d];
            out << (d ? ", " : "") << '{' << number(g[0]) << "f, " << number(g[1]) << "f, "
                << number(g[2]) << "f, " << number(g[3]) << "f}";
        }
        out << "}},  // ply " << ply << '\n';
    }
    out << "}};\n\n";
    auto table = [&](const char* name, const auto& t) {
        out << "const std::array<std::array<double, CUT_DEPTHS>, CUT_PLIES> " << name << " = {{\n";
        for (int ply = 0; ply < CUT_TABLE_PLIES; ++ply) {
            out << "    {{";
            for (int d = 0; d < CUT_TABLE_DEPTHS; ++d) out << (d ? ", " : "") << number(t[ply][d]);
            out << "}},  // ply " << ply << '\n';
        }
        out << "}};\n";
    };
    table("endgameCutMean", fit.endgameMean);
    out << '\n';
    table("endgameCutDeviation", fit.endgameDeviation);
    return out.str();
}

bool writeSelectivitySource(const std::string& path, const CutFit& fit, std::size_t positions,
                            double z) {
    return replaceFileWhole(path, selectivitySource(fit, positions, z));
}

}  // namespace train
