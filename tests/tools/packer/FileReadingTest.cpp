// The tools' file readers: only a regular file is read, a FIFO or a device is refused at the
// open instead of blocking, and a file over its limit is refused by its size.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "InputFile.h"

namespace {

// A reader that blocked on a FIFO would hang the suite: SIGALRM ends the test program instead.
constexpr unsigned GUARD_SECONDS = 60;

class FileReading : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "file-reading-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        alarm(GUARD_SECONDS);
    }
    void TearDown() override {
        alarm(0);
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    std::string dir_;
};

// Each reader's error for a path, or "" when it read the file.
struct Reader {
    const char* name;
    std::function<std::string(const std::string&, std::size_t)> read;
};

const Reader READERS[] = {
    {"bytes",
     [](const std::string& p, std::size_t limit) { return readFileBytes(p, limit).error; }},
    {"text", [](const std::string& p, std::size_t limit) { return readFileText(p, limit).error; }},
    {"stream", [](const std::string& p, std::size_t) { return InputFile(p).error(); }},
};

TEST_F(FileReading, OnlyRegularFilesAreRead) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path, reason;
    } refused[] = {
        {fifo, "is a FIFO, not a regular file"},
        {"/dev/null", "is a character device, not a regular file"},
        {dir_, "is a directory"},
        {path("missing"), "No such file or directory"},
    };
    for (const Reader& reader : READERS) {
        for (const auto& r : refused) {
            EXPECT_EQ(reader.read(r.path, 1024), "cannot read " + r.path + ": " + r.reason)
                << reader.name;
        }
        EXPECT_EQ(reader.read(write("lines.txt", "f5d6\n"), 1024), "") << reader.name;
    }
}

TEST_F(FileReading, AFileOverItsLimitIsRefusedBeforeItIsRead) {
    const std::string exact = write("exact", std::string(100, 'x'));
    EXPECT_EQ(readFileBytes(exact, 100).bytes->size(), 100u);
    EXPECT_EQ(readFileText(exact, 100).text->size(), 100u);
    EXPECT_EQ(readFileText(exact, 99).error, "cannot read " + exact + ": longer than 99 bytes");
    // A sparse file of 1 TiB: reading or allocating it would fail the test long before it ended.
    const std::string huge = path("huge");
    {
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 40), 0);
        ::close(fd);
    }
    EXPECT_EQ(readFileBytes(huge, 1 << 20).error,
              "cannot read " + huge + ": longer than 1048576 bytes");
    EXPECT_EQ(readFileText(huge, 1 << 20).error,
              "cannot read " + huge + ": longer than 1048576 bytes");
}

TEST_F(FileReading, AnEmptyFileIsNoBytesButATextOfNoLines) {
    const std::string empty = write("empty", "");
    EXPECT_EQ(readFileBytes(empty, 10).error, "cannot read " + empty + ": is empty");
    EXPECT_EQ(readFileText(empty, 10).text, "");
}

TEST_F(FileReading, AStreamReadsTheLinesOfTheFile) {
    // Longer than the stream's buffer, so that it is refilled.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += std::to_string(i) + "\n";
    InputFile in(write("numbers.txt", text));
    ASSERT_TRUE(in) << in.error();
    int expected = 0;
    for (std::string line; std::getline(in, line); ++expected)
        ASSERT_EQ(line, std::to_string(expected));
    EXPECT_EQ(expected, 20000);
    EXPECT_EQ(in.error(), "");
}

}  // namespace

namespace {

// Writing: a whole new file takes the old one's place, a link is written through, and what is
// not a plain file (a device, a FIFO) is written into, never replaced by a file.
TEST_F(FileReading, WritesReplaceFilesWholeAndWriteIntoDevices) {
    const std::string file = write("out.txt", "old");
    ASSERT_TRUE(replaceFileWhole(file, "new text"));
    EXPECT_EQ(*readFileText(file, 100).text, "new text");

    const std::string target = write("target.txt", "old");
    const std::string link = path("link.txt");
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(replaceFileWhole(link, "through"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(*readFileText(target, 100).text, "through");

    struct stat before {};
    ASSERT_EQ(stat("/dev/null", &before), 0);
    EXPECT_TRUE(replaceFileWhole("/dev/null", "discarded"));
    struct stat after {};
    ASSERT_EQ(stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode)) << "/dev/null is still the device";
    EXPECT_EQ(after.st_rdev, before.st_rdev);

    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(replaceFileWhole(fifo, "nobody reads")) << "a FIFO without a reader fails at once";
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(replaceFileWhole(fifo, "read"));
    char got[8] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 4);
    close(reader);
    struct stat fifoStatus {};
    ASSERT_EQ(stat(fifo.c_str(), &fifoStatus), 0);
    EXPECT_TRUE(S_ISFIFO(fifoStatus.st_mode));

    EXPECT_FALSE(replaceFileWhole(dir_, "a folder"));
    EXPECT_FALSE(replaceFileWhole(path("missing/out.txt"), "no folder"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fifo", "link.txt", "out.txt", "target.txt"}))
        << "no temporary file is left";
}

}  // namespace
