/*
 * Checks that solved positions survive being written as text and read back, and that damaged text
 * or an inconsistent directory is refused with an exact message. Generated positions give the
 * round trip and the cuts their breadth, while the literal HAND_SOLVED text pins the format
 * itself. The directory test is one sequence: each step rewrites chunk files left by the step
 * before, so its order matters.
 */
#include "SolvedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ChunkJobs.h"
#include "TrainTestSupport.h"

namespace {

using train::ChunkJobs;
using train::SolvedFile;
using train::SolvedPosition;

constexpr int SAMPLE_POSITIONS = 30;
constexpr unsigned SEED = 9;
constexpr int MAX_MARGIN = 64;
// Counts the values from -64 to 64, which makes 129.
constexpr int MOVE_VALUE_SPREAD = 2 * MAX_MARGIN + 1;
constexpr int MOVE_VALUE_STEP = 37;  // prime to the spread, so the values cover it
constexpr int START_EMPTIES = 60;

// Positions of random games whose side can move, with made-up move values.
std::vector<SolvedPosition> samplePositions() {
    std::vector<SolvedPosition> out;
    int i = 0;
    for (const GamePosition& p : train_test::randomPositions(SAMPLE_POSITIONS * 2, SEED)) {
        // Once the sample is full, the remaining positions are passed over.
        if (!p.canMove() || static_cast<int>(out.size()) == SAMPLE_POSITIONS) continue;
        SolvedPosition s;
        s.position = p;
        // The lowest possible margin, so the first move's value replaces or equals it and exact
        // ends as the best of the moves, which decode insists on.
        s.exact = -MAX_MARGIN;
        for (std::uint64_t m = p.legalMoves(); m; m &= m - 1) {
            // The counter runs on across positions, so they get different values: 0, 1, 2, 3 and 4
            // give -64, -27, 10, 47 and -45, the last because 148 wraps to 19.
            const int value = i++ * MOVE_VALUE_STEP % MOVE_VALUE_SPREAD - MAX_MARGIN;
            s.moves.push_back({bitSquare(std::countr_zero(m)), value});
            s.exact = std::max(s.exact, value);
        }
        out.push_back(s);
    }
    return out;
}

std::string freshDirectory(const std::string& name) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / name;
    // Chunks or settings left by an earlier run would otherwise change the result, such as a chunk
    // 0 that the directory test needs to be missing.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(SolvedFile, PositionsComeBackAsWritten) {
    const auto positions = samplePositions();
    ASSERT_EQ(static_cast<int>(positions.size()), SAMPLE_POSITIONS);
    std::vector<SolvedPosition> read;
    EXPECT_EQ(SolvedFile::decode(SolvedFile::encode(positions), read), "");
    EXPECT_EQ(read, positions);

    std::vector<SolvedPosition> hand;
    // A round trip alone would pass if encode and decode shared a mistake, so literal text is
    // checked field by field and then written back byte for byte.
    ASSERT_EQ(SolvedFile::decode(train_test::HAND_SOLVED, hand), "");
    ASSERT_EQ(hand.size(), 2u);
    EXPECT_EQ(hand[0].position, GamePosition::start());
    EXPECT_EQ(hand[0].exact, 4);
    EXPECT_EQ(hand[1].position.side(), WHITE);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(hand[1].moves[1], (train::MoveValue{train::parseSquareName("d6"), 6}));
    EXPECT_EQ(SolvedFile::encode(hand), train_test::HAND_SOLVED);
}

TEST(SolvedFile, EveryCutIsRefused) {
    const std::string text = SolvedFile::encode(samplePositions());
    // The longest cut drops just the final newline, so even a complete end line is refused without
    // it.
    for (std::size_t size = 0; size < text.size(); ++size) {
        std::vector<SolvedPosition> read;
        EXPECT_NE(SolvedFile::decode(text.substr(0, size), read), "") << size;
        EXPECT_TRUE(read.empty());
    }
}

TEST(SolvedFile, BadValuesAreRefusedWithTheLineAndFault) {
    struct Case {
        const char* from;
        const char* to;
        const char* fault;
    };
    // Each row replaces the first match of its text in HAND_SOLVED. Setting the second position's
    // value to 5 fails because its best move, d6, is worth 6.
    const Case cases[] = {
        {"---OX", "---OZ", "line 1: a board cell 'Z'"},
        {"XO---", "XO--", "line 1: a board of 63 cells"},
        {"- X 4", "- B 4", "line 1: side to move 'B'"},
        {"X 4 d3", "X 65 d3", "line 1: exact value '65'"},
        {"d3=-2", "d3=x", "line 1: move value 'd3=x'"},
        {"d3=-2", "i3=-2", "line 1: move 'i3=-2'"},
        {"d3=-2", "f5=-2", "line 1: move f5 listed twice"},
        {" e6=-10", "", "line 1: the moves listed are not the legal moves"},
        {" e6=-10", " e6=-10 a1=0", "line 1: the moves listed are not the legal moves"},
        {"O 6 ", "O 5 ", "line 2: exact value 5 is not the best move's"},
        {"end 2", "end 3", "line 3: 'end 3' after 2 positions"},
        {"end 2\n", "end 2\nmore\n", "line 3: text after the end line"},
        {"end 2\n", "", "cut short: no end line after 2 positions"},
    };
    for (const Case& c : cases) {
        std::string text = train_test::HAND_SOLVED;
        const std::size_t at = text.find(c.from);
        // Stops a row whose text no longer occurs in the fixture; replace would throw on npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        std::vector<SolvedPosition> read;
        EXPECT_EQ(SolvedFile::decode(text, read), c.fault) << c.from << " -> " << c.to;
        EXPECT_TRUE(read.empty());
    }
}

TEST(SolvedFile, ADirectoryKeepsItsSettingsAndIsReadWholeOrRefused) {
    const std::string dir = freshDirectory("solved-directory");
    const std::string settings = "empties=60 positions=3 labels=/x\n";
    EXPECT_EQ(ChunkJobs::claimSettings(dir, settings), "");
    // Claiming again with the same settings is allowed; different ones are refused with the stored
    // settings quoted.
    EXPECT_EQ(ChunkJobs::claimSettings(dir, settings), "");
    const std::string other = ChunkJobs::claimSettings(dir, "empties=24 positions=3 labels=/x\n");
    EXPECT_NE(other.find("made with other settings: " + settings), std::string::npos) << other;

    std::vector<SolvedPosition> hand;
    ASSERT_EQ(SolvedFile::decode(train_test::HAND_SOLVED, hand), "");
    const std::vector<SolvedPosition> first{hand[0]};
    // Chunk 1 is written before chunk 0 so that the gap at the start is what gets reported.
    ASSERT_TRUE(SolvedFile::write(SolvedFile::chunkPath(dir, 1), first));
    std::vector<SolvedPosition> read;
    int empties = 0;
    EXPECT_EQ(SolvedFile::readDirectory(dir, read, empties),
              SolvedFile::chunkPath(dir, 0) + ": missing");

    ASSERT_TRUE(SolvedFile::write(SolvedFile::chunkPath(dir, 0), first));
    read.clear();
    EXPECT_EQ(SolvedFile::readDirectory(dir, read, empties), "");
    EXPECT_EQ(empties, START_EMPTIES);
    EXPECT_EQ(read, (std::vector<SolvedPosition>{hand[0], hand[0]}));

    // The position number in the message counts within the chunk: the 59-empties board is second
    // in chunk 1 but third in the directory.
    ASSERT_TRUE(SolvedFile::write(SolvedFile::chunkPath(dir, 1), hand));  // ply 1: 59 empties
    read.clear();
    EXPECT_EQ(SolvedFile::readDirectory(dir, read, empties),
              SolvedFile::chunkPath(dir, 1) + ": position 2 has 59 empties, not 60");

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // directory is read. The fault is decode's own message with the chunk's path in front.
    std::ofstream(SolvedFile::chunkPath(dir, 1)) << "end 1\n";
    read.clear();
    EXPECT_EQ(SolvedFile::readDirectory(dir, read, empties),
              SolvedFile::chunkPath(dir, 1) + ": line 1: 'end 1' after 0 positions");
}

}  // namespace
