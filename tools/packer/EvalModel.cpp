/*
 * Converts evaluation models to and from a file of 16-bit little-endian values, and checks them.
 * readModel tests the remaining length before it takes each part through ByteReader, then passes
 * the result to checkModel for the rules on stages and table values. writeModel puts out the same
 * fields in the same order but checks nothing itself, so a change of layout has to be made in
 * both.
 */
#include "EvalModel.h"

#include <algorithm>
#include <cstring>

#include "ai/EvalStages.h"
#include "ai/PatternTables.h"

namespace {

constexpr std::size_t U16_BYTES = 2;
constexpr int MAX_STORED_STAGES = MAX_STAGE_COUNT - 1;

bool inRange(int v) { return v >= MODEL_MIN_VALUE && v <= MODEL_MAX_VALUE; }

// A cursor over bytes owned by the caller. u16, i16 and take do not test the length; has must have
// confirmed it first.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // Subtracting, not adding n to at_, keeps a large n from wrapping around; at_ stays within the
    // size as long as reads follow a successful has.
    bool has(std::size_t n) const { return bytes_.size() - at_ >= n; }
    int u16() {
        // Low byte first: 0x34 0x12 reads as 0x1234.
        const int v = bytes_[at_] | bytes_[at_ + 1] << 8;
        at_ += U16_BYTES;
        return v;
    }
    // The same 16 bits read as signed: 0xffff becomes -1.
    int i16() { return static_cast<std::int16_t>(u16()); }
    std::span<const std::uint8_t> take(std::size_t n) {
        const auto s = bytes_.subspan(at_, n);
        at_ += n;
        return s;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Keeps the low 16 bits, so the value must fit in them. -2 is written as 0xfe 0xff, which i16
// reads back as -2.
void putU16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xff));
}

bool checkStage(const ModelStage& stage, std::string& error) {
    const std::string where = "stage at ply " + std::to_string(stage.ply) + ": ";
    if (!inRange(stage.baseTerm) || !inRange(stage.parityTerm)) {
        error = where + "base or parity term out of range";
        return false;
    }
    // Must precede the loop below, which indexes the values by table offset and would run past the
    // end of a shorter block.
    if (stage.values.size() != std::size_t(BLOCK_VALUES)) {
        error = where + "tables hold " + std::to_string(stage.values.size()) + " values, not " +
                std::to_string(BLOCK_VALUES);
        return false;
    }
    for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) {
        const TableShape& shape = TABLE_SHAPES[t];
        const std::int16_t* table = stage.values.data() + shape.offset;
        for (int i = 0; i < shape.entries; ++i) {
            if (!inRange(table[i])) {
                error = where + tableName(PatternTable(t)) + " entry " + std::to_string(i) + " out of range";
                return false;
            }
            // A pattern and its mirror image must have the same value. The loop meets a differing
            // pair at its lower index first, so that is the one named.
            if (table[i] != table[mirrorIndex(PatternTable(t), i)]) {
                error = where + tableName(PatternTable(t)) + " entry " + std::to_string(i) +
                        " differs from its mirror";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool checkModel(const EvalModel& model, std::string& error) {
    if (model.stages.empty() || model.stages.size() > std::size_t(MAX_STORED_STAGES)) {
        error = "a model holds 1 to " + std::to_string(MAX_STORED_STAGES) + " stages";
        return false;
    }
    // Below any valid ply, so the first stage may start at 0; after it a repeated or smaller ply
    // fails.
    int previous = -1;
    for (const ModelStage& stage : model.stages) {
        if (stage.ply <= previous || stage.ply >= FINAL_STAGE) {
            error = "stage plies must increase and stay below " + std::to_string(FINAL_STAGE);
            return false;
        }
        previous = stage.ply;
        if (!checkStage(stage, error)) return false;
    }
    return true;
}

// The model is cleared first and filled along the way, so after a false return it may hold part of
// the file and is not to be used.
bool readModel(std::span<const std::uint8_t> bytes, EvalModel& model, std::string& error) {
    model = EvalModel{};
    ByteReader in(bytes);
    // Covers the magic, the version and the creator length at once, so the reads up to the next
    // length test stay in bounds.
    if (!in.has(sizeof MODEL_MAGIC + 2 * U16_BYTES) ||
        std::memcmp(in.take(sizeof MODEL_MAGIC).data(), MODEL_MAGIC, sizeof MODEL_MAGIC) != 0) {
        error = "not a model file";
        return false;
    }
    if (in.u16() != MODEL_VERSION) {
        error = "unknown model version";
        return false;
    }
    const std::size_t creatorLength = in.u16();
    // The extra two bytes are the stage count behind the name: a creator of 10 bytes needs 12
    // more.
    if (!in.has(creatorLength + U16_BYTES)) {
        error = "model file truncated";
        return false;
    }
    const auto creator = in.take(creatorLength);
    model.creator.assign(creator.begin(), creator.end());
    const int stageCount = in.u16();
    // Ply, base term and parity term, then the table values, two bytes apiece.
    const std::size_t stageBytes = U16_BYTES * (3 + std::size_t(BLOCK_VALUES));
    for (int m = 0; m < stageCount; ++m) {
        // Tested before the tables are allocated, so a stage count larger than the file can hold
        // fails here without reserving space for absent stages.
        if (!in.has(stageBytes)) {
            error = "model file truncated";
            return false;
        }
        ModelStage stage;
        stage.ply = in.i16();
        stage.baseTerm = in.i16();
        stage.parityTerm = in.i16();
        stage.values.resize(BLOCK_VALUES);
        for (std::int16_t& v : stage.values) v = static_cast<std::int16_t>(in.i16());
        model.stages.push_back(std::move(stage));
    }
    if (!in.atEnd()) {
        error = "trailing bytes after the last stage";
        return false;
    }
    // The layout is sound at this point; the number of stages, their order and the value ranges
    // are still to be judged.
    return checkModel(model, error);
}

// The creator's length and the stage count are stored in 16 bits, so neither may exceed 65535.
std::vector<std::uint8_t> writeModel(const EvalModel& model) {
    std::vector<std::uint8_t> out(std::begin(MODEL_MAGIC), std::end(MODEL_MAGIC));
    putU16(out, MODEL_VERSION);
    putU16(out, static_cast<int>(model.creator.size()));
    out.insert(out.end(), model.creator.begin(), model.creator.end());
    putU16(out, static_cast<int>(model.stages.size()));
    for (const ModelStage& stage : model.stages) {
        putU16(out, stage.ply);
        putU16(out, stage.baseTerm);
        putU16(out, stage.parityTerm);
        for (std::int16_t v : stage.values) putU16(out, v);
    }
    return out;
}
