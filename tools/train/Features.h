// What the evaluation reads from a position, as parameters of a fit: the 46 table entries of
// the side to move, each as its canonical entry (the one the data file carries), numbered
// within a stage as the data file orders them: base term, parity term, then every table's
// canonical entries in increasing index order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ai/PatternTables.h"
#include "engine/GamePosition.h"

namespace train {

constexpr int BASE_PARAMETER = 0;
constexpr int PARITY_PARAMETER = 1;
constexpr int STAGE_PARAMETERS = STAGE_STREAM_VALUES;  // 113879

using UseEntries = std::array<std::uint32_t, PATTERN_USE_COUNT>;

// Index of every use as the engine computes it for `side` (digit 0 its own discs).
std::array<int, PATTERN_USE_COUNT> useIndices(std::uint64_t black, std::uint64_t white, Color side);

// The parameter numbers of the 46 entries read for the side to move.
UseEntries useParameters(const GamePosition& p);

// Parameter number of entry `index` of a table (its canonical entry), and the reverse: the
// table and canonical index of a parameter (base and parity give PATTERN_TABLE_COUNT).
int tableParameter(PatternTable table, int index);
struct TableEntry {
    int table;
    int index;
};
TableEntry parameterEntry(int parameter);

}  // namespace train

namespace train {

// The engine's ply-60 stage for the side to move: 46 entries whose sum is about 128 times
// the disc difference (the engine builds it; a fit takes it as given).
int finalStageSum(const GamePosition& p);
int finalStageEntry(PatternTable table, int index);

}  // namespace train
