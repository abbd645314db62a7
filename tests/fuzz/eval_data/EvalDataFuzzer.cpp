// libFuzzer targets over the evaluation data: whatever the bytes, decoding, loading and the
// evaluations that follow a load must stay inside their buffers and end in a status.
//
// eval_data_fuzzer: the first byte picks what the rest is
//   FILE_BYTES    a whole data file (header, payload)
//   STREAM_BYTES  a decoded coefficient stream
// grown_stream_fuzzer (GROWN_STREAMS defined): a stage list, followed by stage values cycled
//   from the rest of the input up to the length the list needs, give or take a few values:
//   loads that succeed with arbitrary tables, then a game evaluated ply by ply. Such runs are
//   slow, so they have a target of their own rather than crowding out the fast ones.
// data_file_fuzzer (WHOLE_FILES defined): the input is a whole data file, without a mode
//   byte, so that the shipped file can seed it and its mutants keep their full size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ai/CoefficientStream.h"
#include "ai/EvalStages.h"
#include "ai/Evaluation.h"
#include "ai/PackedData.h"
#include "ai/PatternTables.h"
#include "engine/Board.h"
#include "engine/RandomSource.h"

namespace {

enum Mode : std::uint8_t { FILE_BYTES, STREAM_BYTES, GROWN_STREAM };
#ifdef GROWN_STREAMS
constexpr bool GROWN_ONLY = true;
#else
constexpr bool GROWN_ONLY = false;
#endif
#ifdef WHOLE_FILES
constexpr bool FILES_ONLY = true;
#else
constexpr bool FILES_ONLY = false;
#endif

constexpr int MAX_GROWN_STAGES = 3;      // a stored stage and its block cost a run ~0.5 MiB
constexpr int EVALUATED_PLY_STEP = 3;    // each evaluated ply may interpolate a record
constexpr int LENGTH_SLACK = 4;          // values short of or beyond the needed length
constexpr std::size_t STAGE_LIST_BYTES = 1 + MAX_GROWN_STAGES;

bool startBoard() {
    RandomSource random;
    random.seed(1);
    board.generateHashKeys(random);
    board.resetBoard();
    return true;
}

std::vector<std::uint8_t> grownStream(std::span<const std::uint8_t> in) {
    std::vector<std::uint8_t> stream;
    if (in.size() < STAGE_LIST_BYTES + 1) return stream;
    const int stored = in[0] % MAX_GROWN_STAGES;  // 0 gives N = 1, a bad count
    writeCoefficient(stream, stored + 1);
    for (int i = 0; i < stored; ++i) writeCoefficient(stream, static_cast<std::int8_t>(in[1 + i]));
    const int slack = in[STAGE_LIST_BYTES] % (2 * LENGTH_SLACK + 1) - LENGTH_SLACK;
    const std::span<const std::uint8_t> values = in.subspan(STAGE_LIST_BYTES + 1);
    const long count = long(stored) * STAGE_STREAM_VALUES + slack;
    for (long k = 0; k < count; ++k) {
        const std::size_t at = values.empty() ? 0 : (2 * std::size_t(k)) % values.size();
        const int high = values.empty() ? 0 : values[at];
        const int low = values.size() < 2 ? 0 : values[(at + 1) % values.size()];
        writeCoefficient(stream, static_cast<std::int16_t>(high << 8 | low));
    }
    return stream;
}

// Plays a game chosen by the input's bytes, evaluating every ply and releasing records as the
// engine does before each move.
void playAndEvaluate(std::span<const std::uint8_t> choices) {
    board.resetBoard();
    Color side = BLACK;
    std::size_t next = 0;
    for (int passes = 0; passes < 2; side = opponent(side)) {
        if (board.ply % EVALUATED_PLY_STEP == 0) {
            evaluateLeaf(board, BLACK);
            evaluatePosition(board, WHITE);
        }
        board.generateMoves(side);
        const int n = board.moveListLength[board.ply];
        if (n == 0) {
            ++passes;
            continue;
        }
        passes = 0;
        const std::uint8_t pick = choices.empty() ? 0 : choices[next++ % choices.size()];
        releaseEvalRecords(board.ply - pick % 4);
        board.makeMove(side, board.moveList[board.ply][pick % n], false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = startBoard();
    (void)started;
    if (size == 0) return 0;
    const Mode mode = FILES_ONLY    ? FILE_BYTES
                      : GROWN_ONLY  ? GROWN_STREAM
                      : data[0] % 2 == 0 ? FILE_BYTES
                                         : STREAM_BYTES;
    const std::span<const std::uint8_t> in =
        FILES_ONLY ? std::span(data, size) : std::span(data + 1, size - 1);
    std::vector<std::uint8_t> stream;
    DataStatus status = DataStatus::NOT_LOADED;
    switch (mode) {
    case FILE_BYTES: {
        std::vector<std::uint8_t> small(16);
        if (in.size() > PACKED_HEADER_OFFSET) decodePackedData(in.subspan(PACKED_HEADER_OFFSET), small);
        status = unpackDataFile(in, stream);
        if (status == DataStatus::READY) status = loadCoefficients(stream);
        break;
    }
    case STREAM_BYTES:
        status = loadCoefficients(in);
        break;
    case GROWN_STREAM:
        status = loadCoefficients(grownStream(in));
        break;
    }
    if (status == DataStatus::READY) playAndEvaluate(in);
    return 0;
}
