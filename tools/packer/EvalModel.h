// The model file: an evaluation before packing, written by the tools that make or train one
// and read by the packer. Little-endian throughout:
//
//   offset 0    8 bytes   magic "RVEMODEL"
//   8           u16       format version (MODEL_VERSION)
//   10          u16       length L of the creator text
//   12          L bytes   creator text: which tool made the file, from what
//   12+L        u16       stored stage count M, 1..60
//   then M stages, each:
//               i16       stage ply, 0..59, increasing from stage to stage
//               i16       base term (added at every ply)
//               i16       parity term (added at odd plies)
//               i16 x 167265   the eleven tables in table order, every entry of each
//
// Values are evaluation units (128 per disc) in MODEL_MIN_VALUE..MODEL_MAX_VALUE, so that the
// stream's four-times-larger values fit 16 bits. Ply 60 is never stored: the engine builds it.
// A table's entry and its mirror entry must hold the same value (only one of them is packed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr char MODEL_MAGIC[8] = {'R', 'V', 'E', 'M', 'O', 'D', 'E', 'L'};
constexpr int MODEL_VERSION = 1;
constexpr int MODEL_MIN_VALUE = -8192;
constexpr int MODEL_MAX_VALUE = 8191;
// The largest well-formed model file: the longest creator text and 60 stages of 167265 values.
constexpr std::size_t MAX_MODEL_FILE_BYTES = 14 + 0xFFFF + 60 * (6 + 2 * 167265);

struct ModelStage {
    int ply = 0;
    int baseTerm = 0;
    int parityTerm = 0;
    std::vector<std::int16_t> values;  // BLOCK_VALUES entries, tables end to end
};

struct EvalModel {
    std::string creator;
    std::vector<ModelStage> stages;
};

// Checks plies, value ranges, table sizes and mirror symmetry; the first fault goes to `error`.
bool checkModel(const EvalModel& model, std::string& error);

bool readModel(std::span<const std::uint8_t> bytes, EvalModel& model, std::string& error);
std::vector<std::uint8_t> writeModel(const EvalModel& model);
