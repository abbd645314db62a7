/*
 * Flattens a model into one coefficient sequence, all counts and plies first, then the stages'
 * terms and tables. The stage count and plies go out unscaled; only evaluation values pass through
 * writeScaled.
 */
#include "StreamEncoder.h"

#include "ai/CoefficientStream.h"
#include "ai/PatternTables.h"

namespace {

void writeScaled(std::vector<std::uint8_t>& stream, int value) {
    writeCoefficient(stream, value * COEFFICIENT_SCALE);
}

}  // namespace

std::vector<std::uint8_t> encodeStream(const EvalModel& model) {
    std::vector<std::uint8_t> stream;
    const std::size_t values = 1 + model.stages.size() * (1 + std::size_t(STAGE_STREAM_VALUES));
    stream.reserve(values * COEFFICIENT_BYTES);
    // The extra one is the implied last stage: two stored stages write 3, followed by only two
    // plies.
    writeCoefficient(stream, static_cast<int>(model.stages.size()) + 1);
    for (const ModelStage& stage : model.stages) writeCoefficient(stream, stage.ply);
    for (const ModelStage& stage : model.stages) {
        writeScaled(stream, stage.baseTerm);
        writeScaled(stream, stage.parityTerm);
        for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
            const TableShape& shape = TABLE_SHAPES[t];
            for (int i = 0; i < shape.entries; ++i) {
                // Mirror entries are skipped, so their values never reach the stream.
                if (canonicalIndex(PatternTable(t), i) == i) writeScaled(stream, stage.values[shape.offset + i]);
            }
        }
    }
    return stream;
}
