/*
 * Checks how the computer player starts up from its packed evaluation file, and what remains
 * usable when that fails. The tests put an asset reader in place, load through it, then look at
 * the returned status, the evaluation and the shared table. Reader, evaluation, table and board
 * are process-wide and outlast a test, so each test sets the reader it loads through or passes an
 * unpacked stream directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "AiTestSupport.h"
#include "Packer.h"
#include "ai/ComputerPlayer.h"
#include "ai/EvalStages.h"
#include "ai/Evaluation.h"
#include "ai/PackedData.h"
#include "ai/TranspositionTable.h"
#include "engine/RandomSource.h"

namespace {

// The random source start-up seeds, as the game's context holds one.
RandomSource startRandom;

using Bytes = std::vector<std::uint8_t>;
// A table of 2^12 = 4096 entries, a size the test can tell from the default one.
constexpr int TEST_BITS = 12;

// A reader that serves one file under the asset's name, or nothing.
AssetReader serving(std::optional<Bytes> file) {
    // The lambda holds its own copy of the bytes, so the reader stays valid after the caller's
    // data is gone.
    return [file](const std::string& name) -> std::optional<Bytes> {
        if (name != EVALUATION_ASSET) return std::nullopt;
        return file;
    };
}

// Table and board usable, whatever the data did.
void expectPlayableAfterStartUp() {
    // Works on the shared board: Black has four moves at ply 0, and an entry stored for that
    // position must be found again by a probe for the same kind of search.
    ai_test::startBoard();
    board.generateMoves(BLACK);
    EXPECT_EQ(board.moveListLength[0], 4);
    sharedTable().store(board, MIDGAME_SEARCH, 3, A1, MIDGAME_ENTRY | EXACT_SCORE, 2, 0);
    EXPECT_TRUE(sharedTable().probe(board, MIDGAME_SEARCH).found);
}

TEST(ComputerPlayer, StartsFromTheShippedFile) {
    setAssetReader(directoryReader(REVERSI_RESOURCES_DIR));
    EXPECT_EQ(loadComputerPlayer(startRandom), DataStatus::READY);
    EXPECT_EQ(computerPlayerStatus(), DataStatus::READY);
    EXPECT_TRUE(evaluationDataReady());
    EXPECT_EQ(sharedTable().entryCount(), std::size_t{1} << DEFAULT_TABLE_BITS);
    expectPlayableAfterStartUp();
}

TEST(ComputerPlayer, ReportsABadFileAndStaysUsable) {
    const Bytes shipped = ai_test::readBytes(ai_test::shippedDataPath());
    Bytes badStageCount, cutShort;
    writeCoefficient(badStageCount, 1);
    // A count is one more than the stages stored, so 2 announces a single stage, here at ply 20.
    // Three values follow, too few for a stage. The lone 1 above announces no stage at all.
    for (int v : {2, 20, 0, 0, 0}) writeCoefficient(cutShort, v);
    struct Case {
        const char* name;
        std::optional<Bytes> file;
        DataStatus status;
    };
    const Case cases[] = {
        {"missing", std::nullopt, DataStatus::FILE_MISSING},
        {"empty", Bytes{}, DataStatus::HEADER_TRUNCATED},
        {"cut in the header", Bytes(shipped.begin(), shipped.begin() + 20), DataStatus::HEADER_TRUNCATED},
        {"cut in the payload", Bytes(shipped.begin(), shipped.begin() + shipped.size() / 2), DataStatus::PAYLOAD_TRUNCATED},
        {"a stream with one stage", packDataFile(badStageCount), DataStatus::BAD_STAGE_COUNT},
        {"a stream cut short", packDataFile(cutShort), DataStatus::STREAM_TOO_SHORT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Good data is loaded before every case, so the checks below prove that a failed load
        // clears it rather than finding nothing there from the start.
        setAssetReader(directoryReader(REVERSI_RESOURCES_DIR));
        ASSERT_EQ(loadComputerPlayer(startRandom), DataStatus::READY);
        setAssetReader(serving(c.file));
        EXPECT_EQ(loadComputerPlayer(startRandom), c.status);
        EXPECT_EQ(computerPlayerStatus(), c.status);
        EXPECT_FALSE(evaluationDataReady()) << "nothing of the earlier data is left";
        expectPlayableAfterStartUp();
        // Without evaluation data a position scores 0 instead of being read from leftover tables.
        EXPECT_EQ(evaluatePosition(board, BLACK), 0);
    }
    setAssetReader(nullptr);
    EXPECT_EQ(loadComputerPlayer(startRandom), DataStatus::FILE_MISSING);
}

TEST(ComputerPlayer, ADirectoryInPlaceOfTheFileIsAMissingFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "reversi-data-dir";
    // The asset's name exists but is a directory. Some systems let a stream open one, so the
    // reader must report no file rather than empty contents, which would give HEADER_TRUNCATED.
    std::filesystem::create_directories(dir / EVALUATION_ASSET);
    EXPECT_FALSE(directoryReader(dir.string())(EVALUATION_ASSET).has_value());
    setAssetReader(directoryReader(dir.string()));
    EXPECT_EQ(loadComputerPlayer(startRandom), DataStatus::FILE_MISSING);
    std::filesystem::remove_all(dir);
    setAssetReader(directoryReader(REVERSI_RESOURCES_DIR));
    EXPECT_EQ(loadComputerPlayer(startRandom), DataStatus::READY);
}

TEST(ComputerPlayer, SeedsTheRandomSourceWithOneUnlessFromTheClock) {
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(unpackDataFile(ai_test::readBytes(ai_test::shippedDataPath()), stream), DataStatus::READY);
    EXPECT_EQ(initComputerPlayer(false, TEST_BITS, stream, startRandom), DataStatus::READY);
    RandomSource fresh;
    fresh.seed(FIXED_SEED);
    // Ten equal draws show that start-up leaves the source exactly as freshly seeded: a number
    // drawn after seeding would shift the sequence.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(startRandom.next(), fresh.next());
    EXPECT_EQ(sharedTable().entryCount(), std::size_t{1} << TEST_BITS);
}

TEST(ComputerPlayer, ReportsABadTableSize) {
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(unpackDataFile(ai_test::readBytes(ai_test::shippedDataPath()), stream), DataStatus::READY);
    // One bit above the maximum is refused, yet the stream is still loaded and the table still
    // takes entries.
    EXPECT_EQ(initComputerPlayer(false, MAX_TABLE_BITS + 1, stream, startRandom), DataStatus::BAD_TABLE_SIZE);
    EXPECT_TRUE(evaluationDataReady()) << "the evaluation does not depend on the table";
    expectPlayableAfterStartUp();
}

TEST(DataStatus, EveryStatusHasItsOwnDescription) {
    std::map<std::string, int> seen;
    // Walks the values from 0 and relies on BAD_TABLE_SIZE being the last. Two statuses with the
    // same text would share a key and leave the map one short.
    for (int s = 0; s <= static_cast<int>(DataStatus::BAD_TABLE_SIZE); ++s) {
        seen[describeStatus(static_cast<DataStatus>(s))] += 1;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(DataStatus::BAD_TABLE_SIZE) + 1);
}

}  // namespace
