/*
 * Checks the binary format of position records, in memory through encode and decode and on disk
 * through write and read. sampleRecords supplies the records for all but the byte-layout test,
 * which spells out one record by hand. Errors come back as text, with an empty string for success,
 * and the tests compare that text as well as the records left in the output vector. The damage
 * table depends on the order and number of the sample records.
 */
#include "PositionFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TrainTestSupport.h"

namespace {

using train::PositionFile;
using train::PositionLabel;
using train::PositionRecord;

constexpr int RANDOM_RECORDS = 40;
constexpr unsigned SEED = 5;

// Random positions with every kind of label, then two full boards at the score limits.
std::vector<PositionRecord> sampleRecords() {
    std::vector<PositionRecord> records;
    int i = 0;
    for (const GamePosition& p : train_test::randomPositions(RANDOM_RECORDS, SEED)) {
        PositionRecord r = train::recordOf(p);
        // The labels go round by index, so record 0 is unlabelled, which the damage test needs for
        // its case of a score without a label.
        r.kind = static_cast<PositionLabel>(i % 4);
        if (r.kind != PositionLabel::none) {
            // The remainder runs from 0 to 128, so scores stay within -64 to 64: record 1 gets 7 -
            // 64 = -57. Unlabelled records keep no score or depth, since decoding refuses them
            // otherwise.
            r.score = static_cast<std::int8_t>(i * 7 % 129 - 64);
            r.depth = r.kind == PositionLabel::search ? static_cast<std::uint8_t>(i) : 0;
        }
        records.push_back(r);
        ++i;
    }
    records.push_back({~std::uint64_t{0}, 0, 64, PositionLabel::exact, 0});
    records.push_back({0, ~std::uint64_t{0}, -64, PositionLabel::search, 255});
    return records;
}

TEST(PositionFile, RecordsComeBackAsWritten) {
    const auto records = sampleRecords();
    const auto bytes = PositionFile::encode(records);
    EXPECT_EQ(bytes.size(),
              PositionFile::HEADER_BYTES + records.size() * PositionFile::RECORD_BYTES);
    std::vector<PositionRecord> read;
    EXPECT_EQ(PositionFile::decode(bytes, read), "");
    EXPECT_EQ(read, records);
    std::vector<PositionRecord> none;
    // An empty list still makes a valid file, and reading it is no error.
    EXPECT_EQ(PositionFile::decode(PositionFile::encode({}), none), "");
    EXPECT_TRUE(none.empty());
}

TEST(PositionFile, BytesAreLittleEndianOnEveryMachine) {
    // The digits of the first board differ byte by byte, so any swap shows. The score -3 is stored
    // as the two's complement byte 0xfd.
    const PositionRecord r{0x0102030405060708, 0x1000000000000000, -3, PositionLabel::search, 12};
    const std::vector<std::uint8_t> expected = {
        'R', 'V', 'P', 'S', 1, 0, 20, 0, 1, 0, 0, 0, 0, 0, 0, 0,                      // header
        8,   7,   6,   5,   4, 3, 2,  1, 0, 0, 0, 0, 0, 0, 0, 0x10, 0xfd, 2, 12, 0};  // the record
    EXPECT_EQ(PositionFile::encode(std::vector{r}), expected);
}

TEST(PositionFile, EveryTruncationAndTrailingByteIsRefused) {
    const auto bytes = PositionFile::encode(sampleRecords());
    // The cuts include those that fall exactly between two records; only the count in the header
    // gives these away.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::vector<PositionRecord> read;
        const std::string error = PositionFile::decode(std::span(bytes).first(size), read);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind("truncated: ", 0), 0u) << size << ": " << error;
        EXPECT_TRUE(read.empty());
    }
    auto longer = bytes;
    longer.push_back(0);
    std::vector<PositionRecord> read;
    EXPECT_EQ(PositionFile::decode(longer, read).rfind("trailing bytes: ", 0), 0u);
}

TEST(PositionFile, DamagedHeadersAndRecordsAreRefused) {
    const auto good = PositionFile::encode(sampleRecords());
    constexpr std::size_t FIRST = PositionFile::HEADER_BYTES;
    struct Damage {
        std::size_t at;
        std::uint8_t value;
        const char* error;
    };
    // Offsets 0, 4, 6 and 8 hold the magic, the version, the record size and the lowest byte of
    // the count. Within a record, 16 is the score, 17 the label and 19 the padding. The 42 sample
    // records take 42 * 20 = 840 bytes, as the truncation message says.
    const Damage cases[] = {
        {0, 'X', "not a position file (bad magic)"},
        {4, 2, "version 2, not 1"},
        {6, 24, "records of 24 bytes, not 20"},
        {8, 0xff, "truncated: 255 records in the header, 840 bytes after it"},
        {FIRST + 16, 65, "record 0: score 65 beyond the board"},
        {FIRST + 17, 4, "record 0: unknown label kind 4"},
        {FIRST + 19, 1, "record 0: a nonzero padding byte"},
        {FIRST + 16, 5, "record 0: an unlabelled record with a score or depth"},
        // The last record gives every square to the opponent: a mover's disc lands on one.
        {FIRST + (RANDOM_RECORDS + 1) * PositionFile::RECORD_BYTES, 1,
         "record 41: a square holds both sides' discs"},
    };
    for (const Damage& d : cases) {
        // A fresh copy for each case keeps the damages from adding up, so each message has a
        // single cause.
        auto bytes = good;
        bytes[d.at] = d.value;
        std::vector<PositionRecord> read;
        EXPECT_EQ(PositionFile::decode(bytes, read), d.error) << d.at;
        EXPECT_TRUE(read.empty());
    }
}

TEST(PositionFile, FilesAreWrittenWholeAndReadBackOrRefusedByName) {
    const auto dir = std::filesystem::path(::testing::TempDir());
    const std::string path = (dir / "positions-round-trip.bin").string();
    const auto records = sampleRecords();
    ASSERT_TRUE(PositionFile::write(path, records));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::vector<PositionRecord> read;
    EXPECT_EQ(PositionFile::read(path, read), "");
    EXPECT_EQ(read, records);
    // One byte less leaves the last record incomplete. The vector still holds the records of the
    // good read, which the last check relies on.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
    EXPECT_EQ(PositionFile::read(path, read).rfind(path + ": truncated: ", 0), 0u);
    const std::string missing = (dir / "no-such-positions.bin").string();
    EXPECT_EQ(PositionFile::read(missing, read),
              "cannot read " + missing + ": No such file or directory");
    EXPECT_EQ(read.size(), records.size());  // nothing added by the refusals
}

}  // namespace
