#include "ai/PatternTables.h"

namespace {

// Every use reads a table of its own length, and the defining use is one of its table's.
constexpr bool usesMatchShapes() {
    for (const PatternUse& use : PATTERN_USES) {
        if (use.length != TABLE_SHAPES[use.table].squares) return false;
    }
    for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
        if (PATTERN_USES[TABLE_SHAPES[t].definingUse].table != t) return false;
    }
    return true;
}
static_assert(usesMatchShapes());

constexpr const char* TABLE_NAMES[PATTERN_TABLE_COUNT] = {
    "edge2X", "line2", "line3", "line4", "diagonal8", "diagonal7",
    "diagonal6", "diagonal5", "diagonal4", "corner3x3", "corner2x5",
};

}  // namespace

const char* tableName(PatternTable table) {
    return table >= 0 && table < PATTERN_TABLE_COUNT ? TABLE_NAMES[table] : "?";
}
