// The per-ply evaluation records and their life: loading the stored stages from the
// coefficient stream, synthesising the ply-60 stage, interpolating the plies between two
// stages on first use, and releasing records of plies the game has left behind.
//
//   loadCoefficients(stream)  fills the records; on any failure every record is left empty
//                             (evaluationDataReady() false) and the status says why
//   evaluationData()          the records, the ply map and their pool: the one set the
//                             process loaded, which every search reads as it reads the table
//   plyRecord[ply]            (of the data) the record that evaluates a ply: its own, or a
//                             neighbour's
//   prepareStage(record)      cold path of the evaluation: interpolates the record if it has no
//                             tables yet and sets its swapped views; false without data
//   releaseEvalRecords(ply)   records below `ply` become unprepared; interpolated ones give
//                             their block back and are rebuilt if their ply comes again
#pragma once

#include <cstdint>
#include <span>

#include "ai/CoefficientPool.h"
#include "ai/CoefficientStream.h"
#include "ai/DataStatus.h"
#include "ai/PatternTables.h"
#include "engine/Types.h"

constexpr int STAGE_RECORD_COUNT = MAX_PLY + 1;  // one record per ply 0..60
constexpr int FINAL_STAGE = MAX_PLY;             // implied last stage, built from disc counts
constexpr int MIN_STAGE_COUNT = 2;
constexpr int MAX_STAGE_COUNT = MAX_PLY + 1;     // every ply 0..59 stored, plus ply 60

struct EvalStage {
    bool loaded;    // tables from the stream or from the ply-60 synthesis
    bool prepared;  // ready for evaluation
    int lower;      // stage ply at or below this record, for interpolation
    int upper;      // stage ply above this record
    int slot;       // pool slot of the record's block, NO_SLOT without one
    std::int16_t evenConstant;  // added at even plies: the base term
    std::int16_t oddConstant;   // added at odd plies: base plus parity term
    std::int16_t parityTerm;
    std::int16_t baseTerm;
    // The eleven tables end to end: table t starts at TABLE_SHAPES[t].offset, so a leaf reads
    // them all from this one pointer.
    const std::int16_t* block;
    const std::int16_t* tables[PATTERN_TABLE_COUNT];         // entry i: index i, black's view
    const std::int16_t* swappedTables[PATTERN_TABLE_COUNT];  // the last entry; [-i] is white's view
};

struct EvaluationData {
    EvalStage stages[STAGE_RECORD_COUNT]{};
    int plyRecord[STAGE_RECORD_COUNT]{};
    bool ready = false;
    CoefficientPool pool;
};

namespace eval_detail {
extern constinit EvaluationData loadedData;
}
// Inline: every leaf starts here, and a call would stand before its first table read.
inline EvaluationData& evaluationData() { return eval_detail::loadedData; }

DataStatus loadCoefficients(std::span<const std::uint8_t> stream);
bool evaluationDataReady();

// Reads one table's canonical entries (each divided by the stream scale) and fills the others
// from their mirrors; `canonical` maps an index to min(index, mirror), null when the table
// has no symmetry.
void readPatternTable(CoefficientReader& in, std::int16_t* table, const int* canonical, int entries);

// Fills the ply-60 record so that a full board evaluates to 128 times the disc difference.
void buildFinalStage();

// The ply-to-record map of a stage list (increasing plies, the last one 60): below the first
// stage its record; between two stages every second ply counted down from the upper stage
// gets a record of its own and the ply below it shares that record.
void buildPlyRecords(const int* stagePlies, int stageCount, int* records);

bool prepareStage(int record);
// Prepares the records of every ply from `ply` on, so that searches on several threads only
// read them.
void prepareEvalRecords(int ply);
void releaseEvalRecords(int ply);

// destination[i] = (upperWeight * upper[i] + lowerWeight * lower[i]) / (sum of weights),
// truncated toward zero.
void interpolateTable(std::int16_t* destination, int entries, const std::int16_t* lower,
                      int lowerWeight, const std::int16_t* upper, int upperWeight);
