// square-model WEIGHTS OUT: writes the model file of a square-weight evaluation.
#include <cstdio>
#include <string>

#include "EvalModel.h"
#include "FileBytes.h"
#include "SquareWeights.h"

namespace {

// A weights text is a few lines a stage: a kilobyte or two for the 60 plies.
constexpr std::size_t MAX_WEIGHTS_FILE_BYTES = 1 << 20;

// "data/a.txt" gives "a.txt", a path without a slash comes back whole, and one that ends in a
// slash gives an empty string.
std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WEIGHTS OUT\n", argv[0]);
        return 2;
    }
    // The byte reader refuses an empty file, where readFileText would return an empty text.
    const auto text = readFileBytes(argv[1], MAX_WEIGHTS_FILE_BYTES);
    if (!text) {
        std::fprintf(stderr, "square-model: %s\n", text.error.c_str());
        return 1;
    }
    std::vector<SquareWeightStage> stages;
    std::string error;
    if (!parseSquareWeights(std::string(text.bytes->begin(), text.bytes->end()), stages, error)) {
        std::fprintf(stderr, "square-model: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // Only the last part of the path goes into the creator text, so the same weights file gives
    // the same model whichever folder it is named through.
    const EvalModel model = squareWeightModel(stages, squareModelCreator(baseName(argv[1])));
    // The model is checked before the write, so a refused one leaves OUT untouched.
    if (!checkModel(model, error)) {
        std::fprintf(stderr, "square-model: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!writeFileBytes(argv[2], writeModel(model))) {
        std::fprintf(stderr, "square-model: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("square-model: %zu stages written to %s\n", model.stages.size(), argv[2]);
    return 0;
}
