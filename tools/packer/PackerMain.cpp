// packer MODEL OUT: packs a model file into the engine's evaluation data file.
#include <cstdio>
#include <string>

#include "EvalModel.h"
#include "FileBytes.h"
#include "Packer.h"
#include "StreamEncoder.h"
#include "ai/PackedData.h"

int main(int argc, char** argv) {
    // Wrong usage exits with 2, a failure while working with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MODEL OUT\n", argv[0]);
        return 2;
    }
    const auto bytes = readFileBytes(argv[1], MAX_MODEL_FILE_BYTES);
    if (!bytes) {
        std::fprintf(stderr, "packer: %s\n", bytes.error.c_str());
        return 1;
    }
    EvalModel model;
    std::string error;
    if (!readModel(*bytes.bytes, model, error)) {
        std::fprintf(stderr, "packer: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> stream = encodeStream(model);
    const std::vector<std::uint8_t> file = packDataFile(stream);

    // What the engine will read back must be what was meant.
    std::vector<std::uint8_t> check;
    // The check runs on the bytes in memory before anything is written, so a mismatch leaves OUT
    // as it was. The status is tested first, and the decoded stream is compared only when
    // unpacking succeeded.
    if (unpackDataFile(file, check) != DataStatus::READY || check != stream) {
        std::fprintf(stderr, "packer: packed file does not decode to its stream\n");
        return 1;
    }
    if (!writeFileBytes(argv[2], file)) {
        std::fprintf(stderr, "packer: cannot write %s\n", argv[2]);
        return 1;
    }
    // packDataFile was called without a marker and returns only the file's bytes, so the marker it
    // chose is read back from the header for the report.
    std::printf("packer: %zu stages, stream %zu bytes, file %zu bytes, marker %u\n", model.stages.size(),
                stream.size(), file.size(), unsigned(file[PACKED_HEADER_OFFSET + 8]));
    return 0;
}
