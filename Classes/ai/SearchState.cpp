/*
 * Builds the principal variation from the leaves up, each ply prefixing its move to its child's
 * line, and records finished reports.
 */
#include "ai/SearchState.h"

SearchState searchState;

void setVariation(int p, Square move) {
    if (p < 0 || p >= VARIATION_ROWS) return;
    Square* row = searchState.variation[p];
    row[0] = move;
    int length = 1;
    // Row p + 1 must already be final: a stale length there would append another line's moves.
    if (p + 1 < VARIATION_ROWS) {
        const int childLength = searchState.variationLength[p + 1];
        for (int i = 0; i < childLength && length < VARIATION_ROWS; ++i) {
            row[length++] = searchState.variation[p + 1][i];
        }
    }
    searchState.variationLength[p] = length;
}

void endVariation(int p) {
    if (p >= 0 && p < VARIATION_ROWS) searchState.variationLength[p] = 0;
}

void publishReport(const SearchReport& report) {
    searchState.lastReport = searchState.negateReports ? negatedReport(report) : report;
}
