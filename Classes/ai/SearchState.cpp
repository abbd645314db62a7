/*
 * Builds the variation table from the deepest ply up: setVariation copies the row below, so that
 * row must be finished first.
 */
#include "ai/SearchState.h"

void setVariation(SearchState& state, int p, Square move) {
    if (p < 0 || p >= VARIATION_ROWS) return;
    Square* row = state.variation[p];
    row[0] = move;
    int length = 1;
    if (p + 1 < VARIATION_ROWS) {
        const int childLength = state.variationLength[p + 1];
        for (int i = 0; i < childLength && length < VARIATION_ROWS; ++i) {
            row[length++] = state.variation[p + 1][i];
        }
    }
    state.variationLength[p] = length;
}

// Emptying the length is enough: the old moves stay in the row, but setVariation at p - 1 then
// copies none.
void endVariation(SearchState& state, int p) {
    if (p >= 0 && p < VARIATION_ROWS) state.variationLength[p] = 0;
}

void publishReport(SearchState& state, const SearchReport& report) {
    state.lastReport = state.negateReports ? negatedReport(report) : report;
}
