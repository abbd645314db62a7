/*
 * Turns a coefficient stream into per-ply pattern tables and manages which of them hold memory.
 * Loading runs in a fixed order: clear the records, check the stage list, derive ranges and the
 * ply map, reserve the pool from that map, hand out blocks, then read the tables and build the
 * ply-60 stage. Interpolated records are filled later, when prepareStage first needs them, by
 * mixing the two loaded stages around them. The functions share the one EvaluationData without
 * locking, so preparing and releasing must not overlap with searches that read the records.
 */
#include "ai/EvalStages.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/CoefficientPool.h"
#include "ai/Scores.h"

// constinit fixes the initial value before any dynamic initialisation runs, so code that asks
// early finds ready false.
constinit EvaluationData eval_detail::loadedData;

namespace {

constexpr double ROUNDING_HALF = 0.5;

struct StageList {
    int count;                     // N, the implied final stage included
    int plies[MAX_STAGE_COUNT];    // s0 < s1 < ... < s(N-1) = 60
};

void resetRecords() {
    EvaluationData& data = evaluationData();
    data.ready = false;
    for (EvalStage& record : data.stages) {
        record =
            EvalStage{false, false, FINAL_STAGE, FINAL_STAGE, NO_SLOT, 0, 0, 0, 0, nullptr, {}, {}};
    }
    // With the whole map on ply 60, an evaluation after a failed load reaches an unprepared
    // record, prepareStage refuses it and the score is 0.
    for (int& record : data.plyRecord) record = FINAL_STAGE;
    data.pool.reserve(0);
}

// The count includes ply 60, which the stream does not list: a count of 3 is followed by two
// plies, say 10 and 16, and 60 is appended. Plies must rise strictly and stay below 60.
DataStatus readStageList(CoefficientReader& in, StageList& list) {
    const int count = in.readCoefficient();
    if (in.exhausted()) return DataStatus::STREAM_TOO_SHORT;
    if (count < MIN_STAGE_COUNT || count > MAX_STAGE_COUNT) return DataStatus::BAD_STAGE_COUNT;
    list.count = count;
    for (int i = 0; i < count - 1; ++i) {
        const int ply = in.readCoefficient();
        if (in.exhausted()) return DataStatus::STREAM_TOO_SHORT;
        const bool increasing = i == 0 || ply > list.plies[i - 1];
        if (ply < 0 || ply >= FINAL_STAGE || !increasing) return DataStatus::BAD_STAGE_PLY;
        list.plies[i] = ply;
    }
    list.plies[count - 1] = FINAL_STAGE;
    // Checking the size of all stored stages here lets readStage read without testing for
    // exhaustion.
    const std::size_t needed = std::size_t(count - 1) * STAGE_STREAM_VALUES;
    return in.remainingValues() < needed ? DataStatus::STREAM_TOO_SHORT : DataStatus::READY;
}

// With stages 10, 16 and 60, plies 0 to 9 get 10 as both bounds, plies 10 to 15 get 10 and 16, and
// plies 16 to 59 get 16 and 60. Ply 60 keeps the bounds set by resetRecords.
void assignStageRanges(const StageList& list) {
    EvaluationData& data = evaluationData();
    for (int ply = 0; ply < list.plies[0]; ++ply) {
        data.stages[ply].lower = data.stages[ply].upper = list.plies[0];
    }
    for (int i = 1; i < list.count; ++i) {
        for (int ply = list.plies[i - 1]; ply < list.plies[i]; ++ply) {
            data.stages[ply].lower = list.plies[i - 1];
            data.stages[ply].upper = list.plies[i];
        }
    }
}

// Sharing a record between two plies halves the interpolation work.
void buildPlyRecordMap(const StageList& list) {
    EvaluationData& data = evaluationData();
    buildPlyRecords(list.plies, list.count, data.plyRecord);
}

// Every record the map points at can hold a block at the same time, no more.
int recordsInMap() {
    EvaluationData& data = evaluationData();
    int count = 0;
    // A record in use maps to itself, so counting the fixed points counts each shared record once.
    for (int ply = 0; ply < STAGE_RECORD_COUNT; ++ply) count += data.plyRecord[ply] == ply;
    return count;
}

void giveBlock(EvalStage& record, int slot) {
    EvaluationData& data = evaluationData();
    std::int16_t* block = data.pool.block(slot);
    record.slot = slot;
    record.block = block;
    for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) record.tables[t] = block + TABLE_SHAPES[t].offset;
}

// Needs the tables set by giveBlock. Pointing at the last entry lets white's lookup negate black's
// index instead of computing its own.
void setSwappedViews(EvalStage& record) {
    for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
        record.swappedTables[t] = record.tables[t] + (TABLE_SHAPES[t].entries - 1);
    }
}

std::int16_t tableValue(int streamValue) {
    return static_cast<std::int16_t>(streamValue / COEFFICIENT_SCALE);
}

void setConstants(EvalStage& record, int baseTerm, int parityTerm) {
    record.baseTerm = record.evenConstant = static_cast<std::int16_t>(baseTerm);
    record.parityTerm = static_cast<std::int16_t>(parityTerm);
    // Added from the stored 16-bit terms, so odd plies need one addition in the evaluation, not
    // two.
    record.oddConstant = static_cast<std::int16_t>(record.baseTerm + record.parityTerm);
}

// canonical[t] for each table with a symmetry; released when loading ends.
struct CanonicalMaps {
    std::vector<int> maps[PATTERN_TABLE_COUNT];

    CanonicalMaps() {
        for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
            const auto table = PatternTable(t);
            // This table has no mirror, so its map stays empty, of() returns null and each of its
            // entries is read from the stream.
            if (table == corner2x5) continue;
            maps[t].resize(TABLE_SHAPES[t].entries);
            for (int i = 0; i < TABLE_SHAPES[t].entries; ++i) maps[t][i] = canonicalIndex(table, i);
        }
    }
    const int* of(int t) const { return maps[t].empty() ? nullptr : maps[t].data(); }
};

// The stream is positional: base term, parity term, then the tables in PatternTable order.
// Changing the order of these reads would shift all later values.
void readStage(CoefficientReader& in, EvalStage& record, const CanonicalMaps& maps) {
    EvaluationData& data = evaluationData();
    const int base = in.readCoefficient();
    const int parity = in.readCoefficient();
    setConstants(record, tableValue(base), tableValue(parity));
    std::int16_t* block = data.pool.block(record.slot);
    for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
        readPatternTable(in, block + TABLE_SHAPES[t].offset, maps.of(t), TABLE_SHAPES[t].entries);
    }
}

// Weights follow the distance to the opposite stage. For record 14 between 10 and 16 the upper
// weight is 4 and the lower 2, so base terms 160 and 100 give (640 + 200) / 6 = 140.
bool interpolateStage(int r) {
    EvaluationData& data = evaluationData();
    EvalStage& record = data.stages[r];
    const EvalStage& lower = data.stages[record.lower];
    const EvalStage& upper = data.stages[record.upper];
    if (!lower.loaded || !upper.loaded) return false;
    // Below the first stage both bounds are equal and the distances would cancel to a total of
    // zero; equal weights of 1 avoid that division and reproduce the stage.
    const bool same = record.lower == record.upper;
    const int upperWeight = same ? 1 : r - record.lower;
    const int lowerWeight = same ? 1 : record.upper - r;
    const int total = upperWeight + lowerWeight;
    setConstants(record, (upperWeight * upper.baseTerm + lowerWeight * lower.baseTerm) / total,
                 (upperWeight * upper.parityTerm + lowerWeight * lower.parityTerm) / total);
    const int slot = data.pool.take();
    if (slot == NO_SLOT) return false;
    giveBlock(record, slot);
    std::int16_t* block = data.pool.block(slot);
    for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
        interpolateTable(block + TABLE_SHAPES[t].offset, TABLE_SHAPES[t].entries, lower.tables[t],
                         lowerWeight, upper.tables[t], upperWeight);
    }
    return true;
}

}  // namespace

void readPatternTable(CoefficientReader& in, std::int16_t* table, const int* canonical, int entries) {
    for (int i = 0; i < entries; ++i) {
        const int source = canonical != nullptr ? canonical[i] : i;
        // The canonical index is never above i, so the entry copied from is already filled. Only
        // canonical entries consume a stream value.
        table[i] = source == i ? tableValue(in.readCoefficient()) : table[source];
    }
}

// Each disc's value is split over the pattern uses covering its square: with a coverage of 4, each
// contributes a quarter. The leaf functions score ply 60 from disc counts, so for them these
// tables matter as the upper end of interpolation after the last stored stage.
void buildFinalStage() {
    EvaluationData& data = evaluationData();
    EvalStage& record = data.stages[FINAL_STAGE];
    std::int16_t* block = data.pool.block(record.slot);
    for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
        const TableShape& shape = TABLE_SHAPES[t];
        const PatternUse& use = PATTERN_USES[shape.definingUse];
        double weight[MAX_PATTERN_SQUARES];
        for (int k = 0; k < shape.squares; ++k) weight[k] = 1.0 / SQUARE_COVERAGE[use.squares[k]];
        std::int16_t* table = block + shape.offset;
        for (int i = 0; i < shape.entries; ++i) {
            double sum = 0;
            // Square 0 is the lowest base-3 digit, matching the order in which the evaluation
            // builds its indices.
            for (int k = 0, rest = i; k < shape.squares; ++k, rest /= DIGIT_BASE) {
                const int digit = rest % DIGIT_BASE;
                if (digit == OWN_DIGIT) sum += weight[k];
                if (digit == OTHER_DIGIT) sum -= weight[k];
            }
            // Adding a half before floor rounds to nearest, with ties going up: 2.5 becomes 3 and
            // -2.5 becomes -2.
            table[i] = static_cast<std::int16_t>(std::floor(ROUNDING_HALF + DISC_SCORE * sum));
        }
    }
    setConstants(record, 0, 0);
}

DataStatus loadCoefficients(std::span<const std::uint8_t> stream) {
    EvaluationData& data = evaluationData();
    resetRecords();
    CoefficientReader in(stream);
    StageList list;
    const DataStatus listed = readStageList(in, list);
    if (listed != DataStatus::READY) return listed;

    assignStageRanges(list);
    buildPlyRecordMap(list);
    // Stages map to themselves, so this reservation covers at least list.count blocks and the
    // take() calls below need no check.
    if (!data.pool.reserve(recordsInMap())) {
        resetRecords();
        return DataStatus::OUT_OF_MEMORY;
    }
    for (int i = 0; i < list.count; ++i) {
        EvalStage& record = data.stages[list.plies[i]];
        record.loaded = true;
        giveBlock(record, data.pool.take());
    }
    {
        const CanonicalMaps maps;
        for (int i = 0; i < list.count - 1; ++i) readStage(in, data.stages[list.plies[i]], maps);
    }
    buildFinalStage();
    // Set last, since prepareStage relies on it to mean that the loaded tables are filled.
    data.ready = true;
    return DataStatus::READY;
}

bool evaluationDataReady() { return evaluationData().ready; }

bool prepareStage(int r) {
    EvaluationData& data = evaluationData();
    if (!data.ready || r < 0 || r >= STAGE_RECORD_COUNT) return false;
    EvalStage& record = data.stages[r];
    // A loaded record, or one still holding a slot, skips interpolation. On failure the record
    // stays unprepared and a later call tries again.
    if (!record.loaded && record.slot == NO_SLOT && !interpolateStage(r)) return false;
    setSwappedViews(record);
    record.prepared = true;
    return true;
}

void prepareEvalRecords(int ply) {
    EvaluationData& data = evaluationData();
    for (int p = std::max(ply, 0); p < STAGE_RECORD_COUNT; ++p) {
        const int r = data.plyRecord[p];
        // A failure is not reported here; the evaluation tries that record again when it meets it.
        if (!data.stages[r].prepared) prepareStage(r);
    }
}

// The map never points to a record below its own ply, so the records dropped here serve only plies
// before `ply`. Record 14, for example, may serve 13 and 14, but not 15.
void releaseEvalRecords(int ply) {
    EvaluationData& data = evaluationData();
    const int end = ply < STAGE_RECORD_COUNT ? ply : STAGE_RECORD_COUNT;
    for (int r = 0; r < end; ++r) {
        EvalStage& record = data.stages[r];
        if (!record.prepared) continue;
        // Loaded stages keep their blocks, as interpolation still reads them. Clearing the slot of
        // the others is what makes prepareStage rebuild them.
        if (!record.loaded) {
            data.pool.release(record.slot);
            record.slot = NO_SLOT;
        }
        record.prepared = false;
    }
}

// Weights must not sum to zero. With non-negative weights each result lies between its two inputs,
// so the 16-bit cast loses nothing.
void interpolateTable(std::int16_t* destination, int entries, const std::int16_t* lower,
                      int lowerWeight, const std::int16_t* upper, int upperWeight) {
    const int total = upperWeight + lowerWeight;
    for (int i = 0; i < entries; ++i) {
        destination[i] = static_cast<std::int16_t>((upperWeight * upper[i] + lowerWeight * lower[i]) / total);
    }
}

// With stages 10 and 16, going down from 16: 15 shares 16, 14 gets its own record, 13 shares 14,
// 12 gets its own, 11 shares 12, and 10 is a stage again.
void buildPlyRecords(const int* stagePlies, int stageCount, int* records) {
    bool isStage[STAGE_RECORD_COUNT] = {};
    for (int i = 0; i < stageCount; ++i) isStage[stagePlies[i]] = true;
    const int first = stagePlies[0];
    for (int ply = 0; ply < first; ++ply) records[ply] = first;
    for (int i = 0; i < stageCount; ++i) records[stagePlies[i]] = stagePlies[i];
    int record = FINAL_STAGE;
    for (int ply = FINAL_STAGE - 1; ply >= first; --ply) {
        if (isStage[ply]) {
            record = ply;
        } else if (record == ply + 2) {
            records[ply] = record = ply;
        } else {
            records[ply] = record;
        }
    }
}
