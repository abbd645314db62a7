/*
 * Turns the packed evaluation file into loaded coefficients and remembers the outcome.
 * loadComputerPlayer() fetches the bytes through the installed reader, unpacks them and hands the
 * stream to initComputerPlayer(), which also seeds the random source and allocates the shared
 * table. Without a reader set beforehand, the outcome is FILE_MISSING.
 */
#include "ai/ComputerPlayer.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>

#include "ai/EndgameSolver.h"
#include "ai/EvalStages.h"
#include "ai/MidgameSearch.h"
#include "ai/PackedData.h"
#include "ai/TranspositionTable.h"
#include "engine/RandomSource.h"

namespace {

AssetReader assetReader;
DataStatus playerStatus = DataStatus::NOT_LOADED;

std::uint32_t clockSeed() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

}  // namespace

void setAssetReader(AssetReader reader) {
    assetReader = std::move(reader);
}

DataStatus initComputerPlayer(bool seedFromClock, int tableBits,
                              std::span<const std::uint8_t> stream, RandomSource& random) {
    random.seed(seedFromClock ? clockSeed() : FIXED_SEED);
    const bool tableAllocated = sharedTable().allocate(tableBits);
    DataStatus status = loadCoefficients(stream);
    // A data fault outranks a table fault: BAD_TABLE_SIZE shows only when the coefficients loaded.
    if (status == DataStatus::READY && !tableAllocated) status = DataStatus::BAD_TABLE_SIZE;
    return playerStatus = status;
}

DataStatus loadComputerPlayer(RandomSource& random) {
    std::optional<std::vector<std::uint8_t>> file;
    if (assetReader) file = assetReader(EVALUATION_ASSET);
    DataStatus status = DataStatus::FILE_MISSING;
    std::vector<std::uint8_t> stream;
    if (file) status = unpackDataFile(*file, stream);
    // The packed bytes are released before initialisation allocates the table.
    file.reset();
    const DataStatus initialised = initComputerPlayer(true, DEFAULT_TABLE_BITS, stream, random);
    // The file's own fault is the one to report; the stream left empty by it cannot load.
    return playerStatus = status == DataStatus::READY ? initialised : status;
}

DataStatus computerPlayerStatus() {
    return playerStatus;
}

AssetReader directoryReader(const std::string& directory) {
    // The directory is captured by value, so the reader may outlive the caller's string.
    return [directory](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
        // Only a regular file: a stream on a directory opens, then throws on the first read.
        const std::filesystem::path path = directory + "/" + name;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        std::ifstream in(path, std::ios::binary);
        // On failure file_size sets error and returns the largest uintmax_t, so this test must
        // precede the buffer's allocation.
        if (error || !in) return std::nullopt;
        std::vector<std::uint8_t> bytes(size);
        // A file that shrank after its size was taken counts as missing, not as partly read.
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
            return std::nullopt;
        }
        return bytes;
    };
}
