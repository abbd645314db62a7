// Every reader of the training and book tools takes only a regular file: a FIFO is refused at
// the open, never waited on, and a file read whole is refused when it is over its limit.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "BookSelection.h"
#include "ChunkJobs.h"
#include "CutTables.h"
#include "GameRecords.h"
#include "Labels.h"
#include "OpeningRecords.h"
#include "PositionFile.h"
#include "SolvedFile.h"
#include "WthorFile.h"

namespace {

using namespace train;

// A reader that blocked on the FIFO would hang the suite: SIGALRM ends the test program instead.
constexpr unsigned GUARD_SECONDS = 60;

// A reader's error on the file at the path ("" when it read it).
struct Reader {
    const char* name;
    std::function<std::string(const std::string&)> read;
};

const Reader READERS[] = {
    {"games file",
     [](const std::string& p) {
         std::vector<GameRecord> g;
         return readGamesFile(p, g);
     }},
    {"records file",
     [](const std::string& p) {
         std::string t;
         return readRecordsFile(p, t);
     }},
    {"pairs file",
     [](const std::string& p) {
         std::vector<MeasuredPosition> m;
         return readPairsFile(p, m);
     }},
    {"position file",
     [](const std::string& p) {
         std::vector<PositionRecord> r;
         return PositionFile::read(p, r);
     }},
    {"solved file",
     [](const std::string& p) {
         std::vector<SolvedPosition> s;
         return SolvedFile::read(p, s);
     }},
    {"book excluded",
     [](const std::string& p) {
         std::vector<MoveLine> l;
         return readExcluded(p, l);
     }},
    {"book logbook",
     [](const std::string& p) {
         std::vector<MoveLine> l;
         ::RecordStats stats;
         return readLineFile(p, NO_MOVE, 20, l, stats);
     }},
    {"book games",
     [](const std::string& p) {
         std::vector<MoveLine> l;
         ::RecordStats stats;
         return readGameFile(p, 20, l, stats);
     }},
    {"archive games",
     [](const std::string& p) {
         std::vector<GameRecord> g;
         std::vector<std::string> notes;
         return readArchiveGames(p, g, notes);
     }},
    {"binary games",
     [](const std::string& p) { return records::WthorFile::read(p).error(); }},
};

class FileRefusal : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = (std::filesystem::path(testing::TempDir()) / "train-file-refusal").string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        alarm(GUARD_SECONDS);
    }
    void TearDown() override {
        alarm(0);
        std::filesystem::remove_all(dir_);
    }
    std::string fifo(const std::string& name) const {
        const std::string path = dir_ + "/" + name;
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    std::string dir_;
};

TEST_F(FileRefusal, FifosAreRefusedAtTheOpen) {
    const std::string path = fifo("input");
    const std::string refusal = "cannot read " + path + ": is a FIFO, not a regular file";
    for (const Reader& reader : READERS) EXPECT_EQ(reader.read(path), refusal) << reader.name;
    std::vector<LabelRecord> labels;
    EXPECT_FALSE(readLabelFile(path, labels));
    // A chunk directory whose settings file is a FIFO is neither claimed nor read.
    const std::string settings = fifo(ChunkJobs::SETTINGS_NAME);
    const std::string settingsRefusal =
        "cannot read " + settings + ": is a FIFO, not a regular file";
    EXPECT_EQ(ChunkJobs::claimSettings(dir_, "empties=20\n"), settingsRefusal + "\n");
    std::vector<SolvedPosition> solved;
    int empties = 0;
    EXPECT_EQ(SolvedFile::readDirectory(dir_, solved, empties), settingsRefusal);
}

TEST_F(FileRefusal, FilesReadWholeAreRefusedOverTheirLimit) {
    // Sparse: no disk, but 1 TiB to read or to allocate.
    const std::string huge = dir_ + "/huge";
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 40), 0);
    ::close(fd);
    const std::string refusal = "cannot read " + huge + ": longer than ";
    std::string text;
    EXPECT_TRUE(readRecordsFile(huge, text).starts_with(refusal));
    std::vector<PositionRecord> positions;
    EXPECT_TRUE(PositionFile::read(huge, positions).starts_with(refusal));
    std::vector<SolvedPosition> solved;
    EXPECT_TRUE(SolvedFile::read(huge, solved).starts_with(refusal));
    std::vector<LabelRecord> labels;
    EXPECT_FALSE(readLabelFile(huge, labels));
    EXPECT_TRUE(labels.empty());
    EXPECT_TRUE(records::WthorFile::read(huge).error().starts_with(refusal));
}

}  // namespace
