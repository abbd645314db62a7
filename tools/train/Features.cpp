/*
 * Turns a position into table indices, and those into either parameter numbers for a fit or values
 * of the final stage. Both paths start from useIndices, which gives one index per pattern use from
 * the mover's point of view. The parameter path folds each index onto its canonical entry, while
 * the final-stage path reads its tables with the raw index. Both sets of tables are built on first
 * use and stay unchanged afterwards.
 */
#include "Features.h"

#include <cmath>

#include "engine/Bitboard.h"

namespace train {

namespace {

struct ParameterMaps {
    // compact[t][i]: parameter of entry i of table t; entry[p]: the reverse for canonical ones.
    std::vector<std::uint32_t> compact[PATTERN_TABLE_COUNT];
    std::vector<TableEntry> entry;

    // Base and parity keep the filler entry, whose table number PATTERN_TABLE_COUNT matches no
    // real table. Numbering starts after them, so entry 0 of table 0 becomes parameter 2. The
    // canonical entries of all tables together must fit in STAGE_PARAMETERS, as writes to entry
    // are not range-checked.
    ParameterMaps() : entry(STAGE_PARAMETERS, TableEntry{PATTERN_TABLE_COUNT, 0}) {
        int next = PARITY_PARAMETER + 1;
        for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
            const auto table = PatternTable(t);
            const int entries = TABLE_SHAPES[t].entries;
            compact[t].resize(entries);
            for (int i = 0; i < entries; ++i) {
                const int c = canonicalIndex(table, i);
                if (c == i) {
                    entry[next] = {t, i};
                    compact[t][i] = static_cast<std::uint32_t>(next++);
                } else {
                    compact[t][i] = compact[t][c];  // c < i: already numbered
                }
            }
        }
    }
};

const ParameterMaps& maps() {
    static const ParameterMaps m;
    return m;
}

}  // namespace

std::array<int, PATTERN_USE_COUNT> useIndices(std::uint64_t black, std::uint64_t white,
                                              Color side) {
    std::array<int, PATTERN_USE_COUNT> out{};
    for (int u = 0; u < PATTERN_USE_COUNT; ++u) {
        const PatternUse& use = PATTERN_USES[u];
        int index = 0;
        // Going from the last square down leaves squares[0] as the lowest digit: digits d0, d1, d2
        // give d0 + DIGIT_BASE * (d1 + DIGIT_BASE * d2). makeFinalTable takes indices apart in
        // this same order, so the two must change together.
        for (int k = use.length - 1; k >= 0; --k) {
            const std::uint64_t b = std::uint64_t{1} << bitIndex(use.squares[k]);
            const int digit = black & b ? BLACK : white & b ? WHITE : EMPTY;  // black's digits
            index = index * DIGIT_BASE + digit;
        }
        // The digits were written from black's view, so for white the own and other digits trade
        // places.
        out[u] = side == BLACK ? index : swappedIndex(use.table, index);
    }
    return out;
}

UseEntries useParameters(const GamePosition& p) {
    const auto indices = useIndices(p.discs(BLACK), p.discs(WHITE), p.side());
    const ParameterMaps& m = maps();
    UseEntries out{};
    for (int u = 0; u < PATTERN_USE_COUNT; ++u)
        out[u] = m.compact[PATTERN_USES[u].table][indices[u]];
    return out;
}

int tableParameter(PatternTable table, int index) {
    return static_cast<int>(maps().compact[table][index]);
}

TableEntry parameterEntry(int parameter) {
    return maps().entry[parameter];
}

}  // namespace train

namespace train {

namespace {

// The engine's rule: 128 x the sum of +1/coverage over own discs and -1/coverage over the
// other side's, rounded half up, with the coverage of the table's defining use.
std::vector<std::int16_t> makeFinalTable(PatternTable t) {
    const TableShape& shape = TABLE_SHAPES[t];
    const PatternUse& use = PATTERN_USES[shape.definingUse];
    std::vector<std::int16_t> table(shape.entries);
    for (int i = 0; i < shape.entries; ++i) {
        double sum = 0;
        for (int k = 0, rest = i; k < shape.squares; ++k, rest /= DIGIT_BASE) {
            const double w = 1.0 / SQUARE_COVERAGE[use.squares[k]];
            if (rest % DIGIT_BASE == OWN_DIGIT) sum += w;
            if (rest % DIGIT_BASE == OTHER_DIGIT) sum -= w;
        }
        // A lone own disc on a square of coverage 3 gives 128 / 3 = 42.67, stored as 43; the other
        // side's disc there gives -43. Rounding each entry separately is why a sum over all uses
        // only approximates 128 per disc.
        table[i] = static_cast<std::int16_t>(std::floor(0.5 + 128 * sum));
    }
    return table;
}

const std::vector<std::int16_t>& finalTable(PatternTable t) {
    // The first call builds every table, and the returned references stay valid from then on.
    static const auto tables = [] {
        std::array<std::vector<std::int16_t>, PATTERN_TABLE_COUNT> all;
        for (int k = 0; k < PATTERN_TABLE_COUNT; ++k) all[k] = makeFinalTable(PatternTable(k));
        return all;
    }();
    return tables[t];
}

}  // namespace

int finalStageEntry(PatternTable table, int index) {
    return finalTable(table)[index];
}

int finalStageSum(const GamePosition& p) {
    const auto indices = useIndices(p.discs(BLACK), p.discs(WHITE), p.side());
    int sum = 0;
    for (int u = 0; u < PATTERN_USE_COUNT; ++u)
        sum += finalTable(PATTERN_USES[u].table)[indices[u]];
    return sum;
}

}  // namespace train
