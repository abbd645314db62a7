/*
 * Parses lines of square weights into stages and spreads each stage's weights over the pattern
 * tables. squareWeightModel first splits a square's weight by the number of pattern uses covering
 * it, then fills each table entry with the signed sum of the shares its digits select. octantPlace
 * links the two halves: it maps a board square to the index of its weight on the text line.
 */
#include "SquareWeights.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "ai/PatternTables.h"

namespace {

constexpr int STAGE_FIELDS = 3 + OCTANT_SQUARES;
constexpr double ROUNDING_HALF = 0.5;

// Folds a square onto a1 b1 c1 d1 b2 c2 d2 c3 d3 d4 by the board's symmetries.
int octantPlace(Square s) {
    int x = squareColumn(s), y = squareRow(s);
    if (x > 3) x = 7 - x;
    if (y > 3) y = 7 - y;
    // For example x = 6, y = 2 folds to x = 1, y = 2 and swaps to x = 2, y = 1, which gives place
    // 4 + 1 = 5, c2.
    if (y > x) std::swap(x, y);
    constexpr int ROW_START[4] = {0, 4, 7, 9};  // places of b2, c3 and d4 start rows 2 to 4
    return ROW_START[y] + (x - y);
}

std::string stripComment(const std::string& line) {
    const auto hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

}  // namespace

bool parseSquareWeights(std::string_view text, std::vector<SquareWeightStage>& stages, std::string& error) {
    stages.clear();
    std::istringstream lines{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank and comment lines are counted too, so the number in a message is the line's place
        // in the file.
        ++lineNumber;
        std::istringstream fields(stripComment(line));
        std::vector<int> values;
        for (int v; fields >> v;) values.push_back(v);
        // Extraction that stops short of the line's end leaves eof unset, which is how text such
        // as 12x is told from a finished line.
        if (!fields.eof()) {
            error = "line " + std::to_string(lineNumber) + ": not a number";
            return false;
        }
        if (values.empty()) continue;
        if (values.size() != STAGE_FIELDS) {
            error = "line " + std::to_string(lineNumber) + ": expected " + std::to_string(STAGE_FIELDS) + " numbers";
            return false;
        }
        SquareWeightStage stage;
        stage.ply = values[0];
        stage.baseTerm = values[1];
        stage.parityTerm = values[2];
        for (int k = 0; k < OCTANT_SQUARES; ++k) stage.weights[k] = values[3 + k];
        stages.push_back(stage);
    }
    return true;
}

std::string squareModelCreator(const std::string& inputName) {
    return "square-model from " + inputName;
}

EvalModel squareWeightModel(const std::vector<SquareWeightStage>& stages, const std::string& creator) {
    EvalModel model{creator, {}};
    for (const SquareWeightStage& in : stages) {
        ModelStage stage{in.ply, in.baseTerm, in.parityTerm, std::vector<std::int16_t>(BLOCK_VALUES)};
        for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
            const TableShape& shape = TABLE_SHAPES[t];
            // One use is enough to fill the table: symmetric squares share a weight, so a use that
            // is its mirror or rotation would see the same weights.
            const PatternUse& use = PATTERN_USES[shape.definingUse];
            double share[MAX_PATTERN_SQUARES];
            for (int k = 0; k < shape.squares; ++k) {
                const Square s = use.squares[k];
                // A weight of 100 on a square covered by 4 uses gives 25 to each, and the uses add
                // up to 100 again.
                share[k] = double(in.weights[octantPlace(s)]) / SQUARE_COVERAGE[s];
            }
            std::int16_t* table = stage.values.data() + shape.offset;
            // Canonical entries first (they come first in index order), mirrors copied, so the
            // two always agree whatever the rounding.
            for (int i = 0; i < shape.entries; ++i) {
                const int canonical = canonicalIndex(PatternTable(t), i);
                if (canonical != i) {
                    table[i] = table[canonical];
                    continue;
                }
                double sum = 0;
                // Square k is digit k of the index, lowest first; a digit that is neither side's
                // disc adds nothing.
                for (int k = 0, rest = i; k < shape.squares; ++k, rest /= DIGIT_BASE) {
                    const int digit = rest % DIGIT_BASE;
                    if (digit == OWN_DIGIT) sum += share[k];
                    if (digit == OTHER_DIGIT) sum -= share[k];
                }
                // Rounds to nearest with halves upwards: 2.5 becomes 3 and -2.5 becomes -2.
                table[i] = static_cast<std::int16_t>(std::floor(ROUNDING_HALF + sum));
            }
        }
        model.stages.push_back(std::move(stage));
    }
    return model;
}
