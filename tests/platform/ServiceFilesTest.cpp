// The desktop services' own files and folders: durable key files, the local boards, the
// profile's name, the pictures folder, and where the program finds its resources.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/Host.h"
#include "fw/KeptFile.h"
#include "services/DurableFile.h"
#include "services/LocalLeaderboards.h"
#include "services/LocalProfile.h"
#include "services/PicturesFolder.h"

namespace {

namespace fs = std::filesystem;
using host::DurableFile;
using host::LocalLeaderboards;
using Board = host::LocalLeaderboards::Board;

// Gives each test a new folder under /tmp. The helpers take names relative to it, so tests cannot
// meet each other's files.
class ServiceFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/reversi-services-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // A test may have left the folder without write permission, and its entries could not be
        // removed then, so the owner's rights come back first. The error_code overloads keep a
        // failed cleanup from throwing.
        std::error_code error;
        fs::permissions(root_, fs::perms::owner_all, error);
        fs::remove_all(root_, error);
    }
    std::string path(const std::string& name) const { return root_ + "/" + name; }
    // Makes the parent folders as needed and replaces older content. The stream is a temporary, so
    // the file is flushed and closed before the next statement reads it.
    void write(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so comparing with the expected text
    // also shows that the file exists. Binary mode keeps the bytes exact.
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string root_;
};

TEST_F(ServiceFilesTest, DurableFilesRoundTripAndSkipWhatIsNotAnEntry) {
    // The second value holds a '=' of its own: only the first one on a line parts key from value,
    // so "name=a=b c" comes back as "a=b c".
    ASSERT_TRUE(DurableFile::write(path("a.txt"), {{"games", "12"}, {"name", "a=b c"}}));
    EXPECT_EQ(read("a.txt"), "games=12\nname=a=b c\n");
    EXPECT_EQ(DurableFile::read(path("a.txt")),
              (DurableFile::Values{{"games", "12"}, {"name", "a=b c"}}));
    // Lines without '=', with an empty key or with nothing at all are skipped. Of two entries with
    // one key the later wins, and the last line counts even without a newline, so only level=4
    // remains.
    write("b.txt", "junk\n=nokey\nlevel=3\n\nlevel=4");
    EXPECT_EQ(DurableFile::read(path("b.txt")), (DurableFile::Values{{"level", "4"}}));
    EXPECT_TRUE(DurableFile::read(path("missing.txt")).empty());
    EXPECT_FALSE(fs::exists(fw::KeptFile::temporaryName(path("a.txt"))))
        << "no temporary file is left behind";
}

TEST_F(ServiceFilesTest, AFailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(DurableFile::write(path("a.txt"), {{"level", "5"}}));
    // A newline inside a key or value would split the entry into two lines when read back, so such
    // a write is refused and level=5 stays.
    EXPECT_FALSE(DurableFile::write(path("a.txt"), {{"bad\nkey", "1"}}));
    EXPECT_FALSE(DurableFile::write(path("a.txt"), {{"key", "two\nlines"}}));
    EXPECT_FALSE(DurableFile::write(path("no/such/dir/a.txt"), {{"level", "6"}}));
    if (geteuid() != 0) {  // root writes anywhere
        // Without write permission on the folder no new file can be made in it, though a.txt
        // itself is still writable. The write has to fail here and leave a.txt alone.
        fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(DurableFile::write(path("a.txt"), {{"level", "7"}}));
        fs::permissions(root_, fs::perms::owner_all);
    }
    EXPECT_EQ(read("a.txt"), "level=5\n");
}

TEST_F(ServiceFilesTest, BoardsKeepTheBestOfEachAndForgetDamagedEntries) {
    {
        LocalLeaderboards boards(path("boards.txt"));
        for (Board b : LocalLeaderboards::kBoards) EXPECT_EQ(boards.best(b), std::nullopt);
        // submit() returns true for scores that are no new best too, such as level 3 after 9 or
        // stars -5 after 0: the result tells whether the boards are saved, not whether a record
        // fell. Zero is a valid best, and INT_MAX must survive the trip through text.
        const std::pair<Board, int> submissions[] = {
            {Board::Games, 1}, {Board::Games, 2},  {Board::Level, 9},      {Board::Level, 3},
            {Board::Stars, 0}, {Board::Stars, -5}, {Board::Games, INT_MAX}};
        for (auto [board, score] : submissions) EXPECT_TRUE(boards.submit(board, score));
        EXPECT_EQ(boards.best(Board::Level), 9);
        EXPECT_EQ(boards.best(Board::Stars), 0);
        EXPECT_EQ(boards.best(Board::Games), INT_MAX);
    }
    EXPECT_EQ(read("boards.txt"), "games=2147483647\nlevel=9\nstars=0\n");
    EXPECT_EQ(LocalLeaderboards(path("boards.txt")).best(Board::Games), INT_MAX);

    // Each entry is judged alone: "12x" has trailing text and 99999999999 does not fit an int, so
    // both boards count as empty while games=7 is kept.
    write("damaged.txt", "level=12x\nstars=99999999999\ngames=7\n");
    LocalLeaderboards damaged(path("damaged.txt"));
    EXPECT_EQ(damaged.best(Board::Level), std::nullopt);
    EXPECT_EQ(damaged.best(Board::Stars), std::nullopt);
    EXPECT_EQ(damaged.best(Board::Games), 7);
    write("negative.txt", "stars=-5\n");
    EXPECT_EQ(LocalLeaderboards(path("negative.txt")).best(Board::Stars), std::nullopt);
    // With the damaged level dropped, even 1 is a new best. The save writes only the valid boards,
    // so the bad stars line disappears from the file.
    EXPECT_TRUE(damaged.submit(Board::Level, 1));
    EXPECT_EQ(read("damaged.txt"), "games=7\nlevel=1\n");
}

// Two windows of the game share the files: the boards keep the best of both, the profile the
// latest change, whichever object was made first.
TEST_F(ServiceFilesTest, TwoWritersOfOneFileKeepTheBestOfBoth) {
    // Both objects are made before the file exists, so neither starts out knowing the other's
    // scores. The second one's level 3 must not replace the 5 already in the file, nor the first
    // one's games 4 the 9.
    LocalLeaderboards first(path("boards.txt")), second(path("boards.txt"));
    EXPECT_TRUE(first.submit(Board::Level, 5));
    EXPECT_TRUE(second.submit(Board::Level, 3));
    EXPECT_TRUE(second.submit(Board::Games, 9));
    EXPECT_TRUE(first.submit(Board::Games, 4));
    EXPECT_EQ(read("boards.txt"), "games=9\nlevel=5\n");
    EXPECT_EQ(first.best(Board::Games), 9) << "a save brings in the other's best";

    // The second profile was made before the first signed in, yet its sign-out must still reach
    // the file.
    host::LocalProfile one(path("profile.txt"), "A"), two(path("profile.txt"), "B");
    EXPECT_TRUE(one.signIn());
    EXPECT_TRUE(two.signOut());
    EXPECT_FALSE(host::LocalProfile(path("profile.txt"), "C").isSignedIn());
}

// Every kept file of the services follows the settings' rules: something that is not a
// regular file is neither waited on nor written over; a link is written through, and a dangling
// one gets its target; a file far too large is read only at its start.
TEST_F(ServiceFilesTest, KeptFilesThatAreNotPlainFiles) {
    alarm(60);  // a blocking open would otherwise hang the suite for good
    for (const char* name : {"boards.txt", "profile.txt"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(mkfifo(path(name).c_str(), 0600), 0);
        LocalLeaderboards boards(path(name));
        EXPECT_FALSE(boards.submit(Board::Level, 4));
        host::LocalProfile profile(path(name), "P");
        EXPECT_FALSE(profile.signIn());
        // symlink_status looks at the entry itself without opening it. A save that renamed a new
        // file over the path would show up here as a regular file.
        EXPECT_EQ(fs::symlink_status(path(name)).type(), fs::file_type::fifo);
    }
    // Cancels the pending alarm, which would otherwise end the process during a later test.
    alarm(0);

    write("real/boards.txt", "level=2\n");
    // A relative link target is resolved from the link's own folder, here the test's root, so both
    // links point into real/. That folder exists already, but none.txt does not until the
    // submission creates it.
    fs::create_symlink("real/boards.txt", path("live.txt"));
    fs::create_symlink("real/none.txt", path("dangling.txt"));
    for (const char* link : {"live.txt", "dangling.txt"}) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(LocalLeaderboards(path(link)).submit(Board::Level, 6));
        EXPECT_TRUE(fs::is_symlink(path(link)));
        EXPECT_EQ(LocalLeaderboards(path(link)).best(Board::Level), 6);
    }
    EXPECT_EQ(read("real/boards.txt"), "level=6\n");
    EXPECT_EQ(read("real/none.txt"), "level=6\n");

    // The entry stands at the very start, inside the part that is read. The filler has no '=' and
    // so adds no entry.
    write("huge.txt", "level=8\n" + std::string(2 * host::DurableFile::MAX_BYTES, 'x'));
    EXPECT_EQ(LocalLeaderboards(path("huge.txt")).best(Board::Level), 8);
}

// A save that failed (a full disk) is written at the end of the run.
TEST_F(ServiceFilesTest, AnOwedSaveIsWrittenAtTheEnd) {
    fs::create_directories(path("dir"));
    // The folder is there while the objects are made and gone when they first save. Each failed
    // save leaves its change in memory, and saveIfOwed() writes it once the folder is back.
    LocalLeaderboards boards(path("dir/boards.txt"));
    host::LocalProfile profile(path("dir/profile.txt"), "P");
    fs::remove_all(path("dir"));
    EXPECT_FALSE(boards.submit(Board::Stars, 12));
    EXPECT_FALSE(profile.signIn());
    fs::create_directories(path("dir"));
    EXPECT_TRUE(boards.saveIfOwed());
    EXPECT_TRUE(profile.saveIfOwed());
    EXPECT_EQ(read("dir/boards.txt"), "stars=12\n");
    EXPECT_TRUE(host::LocalProfile(path("dir/profile.txt"), "P").isSignedIn());
    EXPECT_TRUE(boards.saveIfOwed()) << "nothing owed";
}

TEST_F(ServiceFilesTest, TheBoardsFileIsTheOwnersOnly) {
    LocalLeaderboards boards(path("boards.txt"));
    ASSERT_TRUE(boards.submit(Board::Level, 7));
    const auto others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(path("boards.txt")).permissions() & others, fs::perms::none);
}

TEST_F(ServiceFilesTest, ABestThatCouldNotBeWrittenIsWrittenWithTheNextSubmission) {
    fs::create_directories(path("dir"));
    LocalLeaderboards boards(path("dir/boards.txt"));
    fs::remove_all(path("dir"));
    // The false result concerns the file only; the score is still held in memory. The later
    // submission of 2 therefore writes level=8.
    EXPECT_FALSE(boards.submit(Board::Level, 8));
    EXPECT_EQ(boards.best(Board::Level), 8) << "kept for this run";
    fs::create_directories(path("dir"));
    EXPECT_TRUE(boards.submit(Board::Level, 2)) << "not a new best, but the unsaved one is written";
    EXPECT_EQ(read("dir/boards.txt"), "level=8\n");
}

TEST_F(ServiceFilesTest, ProfileNamesAreCleanedUtf8OfLimitedLength) {
    struct Case {
        std::string raw, expected;
    };
    // The limit is 64 bytes, not characters: 63 x's and the two-byte "é" make 65, so the whole "é"
    // goes. Control characters are dropped, while malformed UTF-8 empties the name. The literal
    // before "bad" is split because b, a and d would otherwise be read as further hex digits of
    // \xfe.
    const Case cases[] = {
        {"Alice Smith", "Alice Smith"},
        {"  padded  ", "padded"},
        {"tab\there\x7f", "tabhere"},
        {"山田太郎", "山田太郎"},
        {"\xff\xfe"
         "bad",
         ""},                  // not UTF-8
        {"\xc0\xaf", ""},      // an overlong '/'
        {"\xed\xa0\x80", ""},  // a surrogate
        {std::string(70, 'x'), std::string(64, 'x')},
        {std::string(63, 'x') + "é", std::string(63, 'x')},  // never cut inside a character
        {"   ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::LocalProfile::cleanName(c.raw), c.expected) << c.raw;
    EXPECT_FALSE(host::LocalProfile::desktopUserName().empty());
}

TEST_F(ServiceFilesTest, TheProfileRemembersItsSignIn) {
    host::LocalProfile profile(path("profile.txt"), "Bob");
    EXPECT_EQ(profile.name(), "Bob");
    EXPECT_FALSE(profile.isSignedIn());
    EXPECT_TRUE(profile.signIn());
    EXPECT_TRUE(host::LocalProfile(path("profile.txt"), "Bob").isSignedIn());
    EXPECT_TRUE(profile.signOut());
    EXPECT_FALSE(host::LocalProfile(path("profile.txt"), "Bob").isSignedIn());
    // The control character is cleaned away, and a name with nothing left falls back to "Player".
    EXPECT_EQ(host::LocalProfile(path("profile.txt"), "\x01").name(), "Player");
}

TEST_F(ServiceFilesTest, ThePicturesFolderComesFromTheUserDirectoriesFile) {
    const std::string home = path("home");
    fs::create_directories(home + "/Fotos");
    fs::create_directories(home + "/Pictures");
    fs::create_directories(path("elsewhere/pics"));
    struct Case {
        const char* userDirs;  // null: no file
        std::string expected;
    };
    // A well-formed entry is binding: if its folder is missing or is the home itself, the result
    // is empty. An entry that cannot be used as written, such as a relative path or an unclosed
    // quote, is ignored instead, leaving an earlier valid entry or the default Pictures folder.
    const Case cases[] = {
        {nullptr, home + "/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", home + "/Fotos"},
        {"# comment\n  XDG_PICTURES_DIR=\"$HOME/Fotos\"\nXDG_PICTURES_DIR=\"", home + "/Fotos"},
        {"XDG_PICTURES_DIR=\"/no/such/folder\"\n", ""},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", home + "/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},  // the home itself: no pictures folder
        {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOMEWORK\"\n", home + "/Pictures"},  // not $HOME
        {"XDG_PICTURES_DIR=\"relative/dir\"\n", home + "/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Missing\"\n", ""},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file, so that a case with null finds none wherever it stands
        // in the table.
        fs::remove(home + "/.config/user-dirs.dirs");
        if (c.userDirs) write("home/.config/user-dirs.dirs", c.userDirs);
        EXPECT_EQ(host::PicturesFolder::locate(home, ""), c.expected)
            << (c.userDirs ? c.userDirs : "no file");
    }
    // The second argument names the configuration folder and takes the place of .config in the
    // home. The file left there by the last case would give an empty result, so this answer can
    // only come from the given folder.
    write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + path("elsewhere/pics") + "\"\n");
    EXPECT_EQ(host::PicturesFolder::locate(home, path("config")), path("elsewhere/pics"));
    EXPECT_EQ(host::PicturesFolder::locate("", ""), "");
    EXPECT_EQ(host::PicturesFolder::locate("relative", ""), "");
}

TEST_F(ServiceFilesTest, ACopyNeverReplacesAFileNorWritesThroughALink) {
    write("shot.jpg", "picture");
    write("pics/reversi-20240305-060708.jpg", "older");
    write("victim.txt", "keep");
    // The plain name is taken by a file and "-2" by a link, so the copy has to land on "-3".
    // Following the link would overwrite victim.txt.
    fs::create_symlink(path("victim.txt"), path("pics/reversi-20240305-060708-2.jpg"));
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024. With tm_isdst at
    // -1, mktime works out daylight saving itself, and the local time matches the 20240305-060708
    // in the names.
    t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 6, t.tm_min = 7, t.tm_sec = 8;
    t.tm_isdst = -1;
    std::string saved = host::PicturesFolder::saveCopy(path("shot.jpg"), path("pics"), mktime(&t));
    EXPECT_EQ(saved, path("pics/reversi-20240305-060708-3.jpg"));
    EXPECT_EQ(read("pics/reversi-20240305-060708-3.jpg"), "picture");
    EXPECT_EQ(read("pics/reversi-20240305-060708.jpg"), "older");
    EXPECT_EQ(read("victim.txt"), "keep");
    EXPECT_EQ(host::PicturesFolder::saveCopy(path("missing.jpg"), path("pics"), mktime(&t)), "");
    EXPECT_FALSE(fs::exists(path("pics/reversi-20240305-060708-4.jpg")))
        << "a failed copy leaves no empty file";
    // A missing target folder is not created; the result is empty, as for a missing source.
    EXPECT_EQ(host::PicturesFolder::saveCopy(path("shot.jpg"), path("no-such"), mktime(&t)), "");
}

TEST_F(ServiceFilesTest, AnInstalledProgramUsesOnlyTheInstalledResources) {
    fs::create_directories(path("prefix/bin"));
    fs::create_directories(path("prefix/share/reversi"));
    fs::create_directories(path("prefix/Resources"));
    // prefix/Resources exists too but must not be listed: once share/reversi is found beside bin,
    // it is the only answer.
    EXPECT_EQ(host::Host::assetDirsBeside(path("prefix/bin/")),
              std::vector<std::string>{path("prefix/share/reversi")});

    fs::create_directories(path("build/host"));
    fs::create_directories(path("build/Resources"));
    // There is no share/reversi here, so the development layout applies. The second folder lies
    // outside the test's root and must really hold title.ccz, so this test needs those resources
    // on disk when it runs.
    std::vector<std::string> build = host::Host::assetDirsBeside(path("build/host/"));
    ASSERT_EQ(build.size(), 2u) << "the build's resources, then the sources'";
    EXPECT_EQ(build[0], path("build/Resources"));
    EXPECT_TRUE(fs::exists(build[1] + "/title.ccz")) << build[1];
}

}  // namespace
