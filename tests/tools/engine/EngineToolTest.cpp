/*
 * Runs the built engine program as a child process and checks what a command line user would see:
 * its exit status and its printed text. One helper goes through the shell, so its callers quote
 * arguments and can add redirections; the other executes the program directly under an alarm, for
 * inputs that could block. Input files live in a temporary directory that is removed when its
 * owner leaves scope. The tests expect status 0 for a run that worked, 2 for arguments that are
 * refused and 1 for a file, game or data that cannot be used. Error texts are compared whole where
 * nothing else may be printed, and by a part where usage text or a variable limit follows.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "NboardTestSupport.h"
#include "fw/Sha256.h"
#include "scenes/DataDigest.h"

namespace {

struct ToolRun {
    // Stays -1 when no exit status could be had, which matches none of the statuses 0, 1 and 2
    // that the tests expect.
    int status;
    std::string output;
};

// The tool with `arguments` (fixed text of this test, no outside input), its exit status and
// its standard output and error; `environment` goes before the program ("NAME=value").
ToolRun runTool(const std::string& arguments, const std::string& environment = "") {
    // The shell splits this text, so an argument with a space, such as a position and its side to
    // move, must arrive already quoted. An empty environment leaves just a leading space, which
    // the shell ignores. Sending standard error to standard output puts both in the one stream
    // that popen can read.
    const std::string command =
        environment + " " + std::string(REVERSI_ENGINE_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run{-1, {}};
    if (!pipe) return run;
    char buffer[4096];
    // Appending by count keeps zero bytes and partial blocks as they come; the loop ends when
    // fread delivers nothing more.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.output.append(buffer, n);
    }
    // pclose waits for the child, so the output is read to its end first; a tool still writing
    // into a full pipe would otherwise never finish normally.
    const int status = pclose(pipe);
    // The wait status packs the exit code together with other information, so the code is taken
    // out only after WIFEXITED confirms that there is one.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A run that could block (on a FIFO): the tool is started directly, with an alarm that ends it
// after `guardSeconds`, so that a tool that hangs fails the test instead of holding it.
struct GuardedRun {
    int status;  // the exit status, -1 when the tool was ended by a signal
    int signal;  // the signal that ended it, 0 when it exited
    std::string output;
};

// Forks, joins both output streams of the child to a pipe and replaces the child with the tool. No
// shell takes part, so each argument is passed exactly as given and must not carry shell quotes. A
// failed pipe or fork leaves status -1 and signal 0, so a caller has to check the status as well
// as the signal.
GuardedRun runToolGuarded(const std::vector<std::string>& arguments, unsigned guardSeconds = 60) {
    GuardedRun run{-1, 0, {}};
    int out[2];
    if (pipe(out) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        // Both streams share one pipe, as 2>&1 does in runTool, so the expected texts can be the
        // same for either helper.
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        // The duplicates made above stay open across the exec; the original descriptors are closed
        // so that the tool does not hold spare ends of the pipe.
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv{const_cast<char*>(REVERSI_ENGINE_PROGRAM)};
        // The pointers refer to the caller's strings, which outlive this loop, and execv does not
        // write through them; the casts merely fit its parameter type.
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        alarm(guardSeconds);  // kept across the exec; SIGALRM ends the tool
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and stream buffers inherited
        // from the test process, which would otherwise run or be flushed a second time in the
        // child.
        _exit(127);
    }
    // The parent must give up its own write end: read reports the end of the output only when no
    // process holds one, so the loop below would otherwise wait forever.
    close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        // A read interrupted by a signal has lost nothing and is repeated; another error ends the
        // loop, and the child is still waited for below.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    // Waiting collects the child, so no zombie is left, and yields its status. After a failed fork
    // there is no child, and the run keeps its initial values.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return run;
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    // An expired alarm shows up here as SIGALRM with status still -1, which lets a test tell a
    // hang from an ordinary refusal.
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

// Tries three boards with both commands, six runs in all: no discs, discs just in two corners, and
// the start position with one centre square emptied. The accepted start position afterwards shows
// that the refusals come from the boards and not from the form of the command.
TEST(EngineTool, PositionsWithoutTheirCentreAreRefused) {
    const std::string empty(64, '-');
    std::string corners = empty;
    corners[0] = 'X';
    corners[63] = 'O';
    std::string threeCentre = GamePosition::start().text();
    // Squares are numbered by row from 0, so 27 is row 3, column 3, one of the four centre squares
    // 27, 28, 35 and 36.
    threeCentre[27] = '-';
    // The position text goes on after its 64 squares with the side to move; it is cut off here
    // because the commands below add their own.
    for (const std::string& cells : {empty, corners, threeCentre.substr(0, 64)}) {
        for (const std::string& command :
             {"search \"" + cells + " X\" --depth 2", "move \"" + cells + " X\" --level 10"}) {
            const ToolRun r = runTool(command);
            EXPECT_EQ(r.status, 2) << command << ": " << r.output;
            EXPECT_NE(r.output.find("usage: reversi-engine"), std::string::npos) << r.output;
        }
    }
    const ToolRun ok = runTool("search \"" + GamePosition::start().text() + "\" --depth 2");
    EXPECT_EQ(ok.status, 0) << ok.output;
    // rfind with position 0 can match only at the very start, so this asks for a prefix: nothing
    // may be printed before the move.
    EXPECT_EQ(ok.output.rfind("move=", 0), 0u) << ok.output;
}

// The two kinds of match print different result lines, wins_a= for levels and wins= for engines,
// which shows which kind ran. The engine match uses the tool itself as the opponent program,
// started in its nboard mode.
TEST(EngineTool, LevelMatchesKeepTheirOptionsAndEngineMatchesTheirs) {
    const ToolRun levels = runTool("match --black 1 --white 2 --games 2");
    EXPECT_EQ(levels.status, 0) << levels.output;
    EXPECT_NE(levels.output.find("result games=2 wins_a="), std::string::npos) << levels.output;
    const ToolRun engines = runTool("match --engine \"" + std::string(REVERSI_ENGINE_PROGRAM) +
                                    " nboard\" --depth 1 --games 2 --opening-plies 4");
    EXPECT_EQ(engines.status, 0) << engines.output;
    EXPECT_NE(engines.output.find("\nresult games=2 wins="), std::string::npos) << engines.output;
    // The double quotes are for the shell, which hands the single quote on unchanged; the tool
    // then splits the engine command itself and finds that quote unclosed.
    const ToolRun bad = runTool("match --engine \"'unbalanced\" --games 2");
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("error: --engine: unterminated ' quote"), std::string::npos)
        << bad.output;
}

TEST(EngineTool, AnalyzeReadsInlineGamesAndReportsBadOnes) {
    const ToolRun good = runTool("analyze f5d6c3 --depth 2");
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_EQ(good.output.rfind("move number=1 side=black played=f5 score=", 0), 0u) << good.output;
    // Of the three moves f5, d6 and c3, black plays the first and third, so white's total must
    // count one.
    EXPECT_NE(good.output.find("\ntotal side=white moves=1 error="), std::string::npos)
        << good.output;
    // The second f5 names a square the first has just filled. Move numbers in the message count
    // from 1, hence move 2.
    const ToolRun bad = runTool("analyze f5f5");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.output, "error: game not read: move 2 (f5): illegal\n");
    const ToolRun depths = runTool("nboard --depths");
    EXPECT_EQ(depths.status, 0);
    EXPECT_NE(depths.output.find("depth 12-60: level 100"), std::string::npos) << depths.output;
}

// A directory of this test's own files, removed afterwards.
class Scratch {
  public:
    Scratch() {
        std::string pattern = testing::TempDir() + "engine-tool-XXXXXX";
        // mkdtemp replaces the X characters inside the string it is given, so after success the
        // pattern itself is the new directory's name. It needs writable storage, which is why the
        // string is not const.
        dir_ = mkdtemp(pattern.data()) ? pattern : "";
        // A fatal assertion returns from its function and cannot be used in a constructor, so a
        // failure is recorded here and the test goes on.
        EXPECT_FALSE(dir_.empty());
    }
    ~Scratch() { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string write(const std::string& name, const std::string& text) const {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a tool is started on it. An existing file of the same name is replaced,
        // and binary mode keeps the bytes as given.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    std::string directory(const std::string& name) const {
        // Missing parents are made too, so a name such as resources/title.ccz gives two
        // directories.
        std::filesystem::create_directories(path(name));
        return path(name);
    }

  private:
    std::string dir_;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Carries its own double quotes so that it can be put straight into a runTool command;
// SUITE_POSITION has none because it is also written into files.
const std::string START = "\"" + GamePosition::start().text() + "\"";
// Suite position 1 of suite-sample.obf: g8 wins by 18.
const std::string SUITE_POSITION =
    "--XXXXX--OOOXX-O-OOOXXOX-OXOXOXXOXXXOXXX--XOXOXX-XXXOOO--OOOOO-- X";

// Each case must end with status 2, its own message and the usage text. The number 4294967297 is
// 2^32 + 1 and would become a valid depth of 1 if it were cut to 32 bits; 5junk and 2x would pass
// if reading stopped at the first character that is not a digit. Some messages end before the
// upper bound, so that bound is not tested there.
TEST(EngineTool, NumbersAreWholeTokensWithinTheirRange) {
    // The quotes make the program and its nboard argument one value of --engine, which the match
    // splits again.
    const std::string self = std::string("\"") + REVERSI_ENGINE_PROGRAM + " nboard\"";
    const struct {
        std::string arguments, message;
    } cases[] = {
        {"search " + START + " --depth 4294967297",
         "--depth wants a whole number from 1 to 60, not '4294967297'"},
        {"search " + START + " --depth 0", "--depth wants a whole number from 1 to 60, not '0'"},
        {"search " + START, "--depth is required"},
        {"move " + START + " --level abc", "--level wants a whole number from 0 to 100, not 'abc'"},
        {"move " + START + " --level 101", "--level wants a whole number from 0 to 100"},
        {"perft 5junk", "perft wants a whole number from 1 to 20, not '5junk'"},
        {"solve x.obf --first 2x", "--first wants a whole number from 1 to"},
        {"match --black 1 --white 1x", "--white wants a whole number from 0 to 100, not '1x'"},
        {"match --black 1 --white 1 --games -2", "--games wants a whole number from 1 to"},
        {"analyze f5 --depth 99", "--depth wants a whole number from 1 to 60, not '99'"},
        {"match --engine " + self + " --seed 1e3", "--seed wants a whole number from 0 to"},
        {"search " + START + " --time abc", "--time wants seconds from 0.001 to 86400, not 'abc'"},
        {"search " + START + " --time 0", "--time wants seconds from 0.001 to 86400, not '0'"},
        {"move " + START + " --time -1", "--time wants seconds from 0.001 to 86400, not '-1'"},
        {"analyze f5 --time 1e9", "--time wants seconds from 0.001 to 86400, not '1e9'"},
        {"move " + START, "--level is required (or --time SECONDS)"},
        {"move " + START + " --time 1 --level 3", "--level and --time exclude each other"},
        {"analyze f5 --time 1 --depth 3", "--depth and --time exclude each other"},
        {"match --engine " + self + " --time 0.1 --depth 3",
         "--depth and --time exclude each other"},
        {"solve x.obf --threads 0", "--threads wants a whole number from 1 to 256, not '0'"},
        {"search " + START + " --depth 2 --threads 257",
         "--threads wants a whole number from 1 to 256, not '257'"},
        {"move " + START + " --level 1 --threads -1",
         "--threads wants a whole number from 1 to 256, not '-1'"},
        {"analyze f5 --threads 2x", "--threads wants a whole number from 1 to 256, not '2x'"},
        {"nboard --threads all", "--threads wants a whole number from 1 to 256, not 'all'"},
    };
    for (const auto& c : cases) {
        const ToolRun r = runTool(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments << ": " << r.output;
        EXPECT_TRUE(contains(r.output, "error: " + c.message)) << c.arguments << ": " << r.output;
        EXPECT_TRUE(contains(r.output, "usage: reversi-engine")) << r.output;
    }
}

// The unknown option stands before a valid one, after one or alone, and once has a value behind
// it. With --engine x the complaint must be about the option, so it has to come before any trouble
// with starting x.
TEST(EngineTool, UnknownOptionsAreNamed) {
    const Scratch scratch;
    const std::string suite = scratch.write("suite.obf", SUITE_POSITION + "\n");
    const std::vector<std::string> commands = {"search " + START + " --bogus 3 --depth 2",
                                               "move " + START + " --level 3 --bogus",
                                               "solve " + suite + " --bogus",
                                               "match --black 1 --white 1 --bogus",
                                               "match --engine x --bogus",
                                               "analyze f5 --bogus",
                                               "nboard --bogus",
                                               "perft 3 --bogus",
                                               "bench --bogus"};
    for (const std::string& arguments : commands) {
        const ToolRun r = runTool(arguments);
        EXPECT_EQ(r.status, 2) << arguments << ": " << r.output;
        EXPECT_TRUE(contains(r.output, "error: unknown option --bogus\n"))
            << arguments << ": " << r.output;
    }
    // Here the option is known but is the last word, so there is nothing to take as its value.
    const ToolRun noValue = runTool("search " + START + " --depth");
    EXPECT_EQ(noValue.status, 2);
    EXPECT_TRUE(contains(noValue.output, "error: --depth wants a value\n")) << noValue.output;
}

// Three unusable files are given to four commands, twelve runs, and the output must be the one
// error line and nothing else. For the match with engine x this means the openings are read before
// a failure to start x could be reported.
TEST(EngineTool, UnusableFilesAreNamedWithTheReason) {
    const Scratch scratch;
    const std::string directory = scratch.directory("dir");
    const std::string empty = scratch.write("empty", "");
    const std::string missing = scratch.path("missing.txt");
    // A directory takes the name of the data file, so the tool finds the name it looks for but
    // cannot read it as a file.
    const std::string resources = scratch.directory("resources/title.ccz");
    const struct {
        std::string file, reason;
    } files[] = {
        {directory, "is a directory"}, {empty, "is empty"}, {missing, "No such file or directory"}};
    for (const auto& f : files) {
        for (const std::string& arguments : {"solve " + f.file, "analyze " + f.file,
                                             "match --black 1 --white 1 --openings " + f.file,
                                             "match --engine x --openings " + f.file}) {
            const ToolRun r = runTool(arguments);
            EXPECT_EQ(r.status, 1) << arguments << ": " << r.output;
            EXPECT_EQ(r.output, "error: cannot read " + f.file + ": " + f.reason + "\n")
                << arguments;
        }
    }
    // The variable points the tool at the scratch resources; the message has an extra prefix that
    // tells the data file from a file named on the command line.
    const ToolRun data =
        runTool("move " + START + " --level 1", "REVERSI_RESOURCES=" + scratch.path("resources"));
    EXPECT_EQ(data.status, 1) << data.output;
    EXPECT_EQ(data.output,
              "error: evaluation data: cannot read " + resources + ": is a directory\n");
}

// A FIFO with no writer would hold a blocking open forever; it is refused at once instead.
TEST(EngineTool, FifosAreRefusedWithoutWaitingForAWriter) {
    const Scratch scratch;
    const std::string fifo = scratch.path("suite.obf");
    // Fatal, because without the FIFO the tool would meet a missing file and the test would check
    // something else.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> commands = {
        {"solve", fifo},
        {"eval", fifo},
        {"analyze", fifo},
        {"match", "--black", "1", "--white", "1", "--openings", fifo},
        {"match", "--engine", "x", "--openings", fifo},
    };
    for (const auto& arguments : commands) {
        const GuardedRun r = runToolGuarded(arguments);
        // Signal 0 means that the alarm did not end the tool; the output is shown in case it did.
        EXPECT_EQ(r.signal, 0) << arguments[0] << " did not return: " << r.output;
        EXPECT_EQ(r.status, 1) << arguments[0] << ": " << r.output;
        EXPECT_EQ(r.output, "error: cannot read " + fifo + ": is a FIFO, not a regular file\n")
            << arguments[0];
    }
}

// Suites and openings are a few MB at most: a larger file is refused by its size, unread.
TEST(EngineTool, FilesOverTheirLimitAreRefused) {
    const Scratch scratch;
    const std::string huge = scratch.path("huge.obf");
    {
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // off_t{1} makes the shift happen in the wide type; a plain int 1 could not be shifted by
        // 40.
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 40), 0);  // sparse: no disk, but 1 TiB to read
        ::close(fd);
    }
    for (const std::string& arguments : {"solve " + huge, "eval " + huge, "analyze " + huge,
                                         "match --black 1 --white 1 --openings " + huge}) {
        const ToolRun r = runTool(arguments);
        EXPECT_EQ(r.status, 1) << arguments << ": " << r.output;
        // Only the start is compared, so the limit itself may change without touching this test.
        EXPECT_TRUE(r.output.starts_with("error: cannot read " + huge + ": longer than "))
            << arguments << ": " << r.output;
    }
}

TEST(EngineTool, SuiteLinesAreReadWholeAndScoresAreOptional) {
    const Scratch scratch;
    const std::string unscored =
        scratch.write("unscored.obf", SUITE_POSITION + "\n\n" + SUITE_POSITION + "; G8:+18;\n");
    const ToolRun r = runTool("solve " + unscored);
    EXPECT_EQ(r.status, 0) << r.output;
    // Positions are named by their line in the file, blank lines counted.
    EXPECT_TRUE(contains(r.output, "position line=1 empties=14 move=g8 score=+18 nodes="))
        << r.output;
    EXPECT_TRUE(
        contains(r.output, "position line=3 empties=14 move=g8 score=+18 expected=+18 ok=yes"))
        << r.output;
    EXPECT_TRUE(contains(r.output, "total positions=2 correct=1 nodes=")) << r.output;
    EXPECT_TRUE(contains(r.output, " unchecked=1\n")) << r.output;
    // A win/draw/loss solve reports the outcome, checked against the expected one.
    const ToolRun wld = runTool("solve " + unscored + " --wld");
    EXPECT_EQ(wld.status, 0) << wld.output;
    EXPECT_TRUE(contains(wld.output, " result=win expected=win ok=yes nodes=")) << wld.output;
    EXPECT_FALSE(contains(wld.output, "score=")) << wld.output;

    // The cases are binary bytes after a good line, junk behind a score, a square off the board, a
    // board cut to 60 of its 64 squares, and a file of blank lines. The literal is split after
    // \x7f because the E of ELF is a hexadecimal digit and would be read as part of the escape.
    const struct {
        std::string text, error;
    } bad[] = {
        {SUITE_POSITION + "\n\x7f" + "ELF\x02\x01\x01\n", "line 2: not a position"},
        {SUITE_POSITION + "; G8:+18x;\n", "line 1: not a move and its score: 'G8:+18x'"},
        {SUITE_POSITION + "; Z9:+18;\n", "line 1: not a move and its score: 'Z9:+18'"},
        {SUITE_POSITION.substr(0, 60) + "\n", "line 1: not a position"},
        {"\n \n", "no positions in "},
    };
    for (const auto& b : bad) {
        const std::string file = scratch.write("bad.obf", b.text);
        const ToolRun run = runTool("solve " + file);
        EXPECT_EQ(run.status, 1) << b.error << ": " << run.output;
        EXPECT_TRUE(contains(run.output, "error: ")) << run.output;
        EXPECT_TRUE(contains(run.output, b.error)) << b.error << ": " << run.output;
        // No totals may follow an error, even where the first line was good, so a partly read
        // suite cannot pass for a finished one.
        EXPECT_FALSE(contains(run.output, "total positions")) << run.output;
    }
}

// One opening serves two games, so the need is half the games rounded up: 1000000 games need
// 500000 openings, 9 need 5, and 390216 openings allow 780432 games. At 2147483647, the largest
// 32-bit int, adding one before halving would overflow in that type; the right answer is
// 1073741824. With one ply there are just black's four first moves.
TEST(EngineTool, MatchesRefuseMoreGamesThanThereAreOpenings) {
    const std::string self = std::string("\"") + REVERSI_ENGINE_PROGRAM + " nboard\"";
    const struct {
        std::string arguments, message;
    } cases[] = {
        {"match --black 1 --white 1 --games 1000000",
         "--games 1000000 needs 500000 different openings, but there are only 390216 openings "
         "of 8 plies (at most 780432 games)"},
        {"match --black 1 --white 1 --games 2147483647",
         "--games 2147483647 needs 1073741824 different openings"},
        {"match --engine " + self + " --opening-plies 1 --games 9",
         "--games 9 needs 5 different openings, but there are only 4 openings of 1 ply"},
    };
    for (const auto& c : cases) {
        const ToolRun r = runTool(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments << ": " << r.output;
        EXPECT_TRUE(contains(r.output, "error: " + c.message)) << c.arguments << ": " << r.output;
    }
}

TEST(EngineTool, OpeningsWithJunkAreRefusedWithTheirLine) {
    const Scratch scratch;
    const std::string file = scratch.write("openings.txt", "# two\nf5d6\nf5d6zz\n");
    const std::string self = std::string("\"") + REVERSI_ENGINE_PROGRAM + " nboard\"";
    for (const std::string& arguments :
         {"match --black 1 --white 1 --games 2 --openings " + file,
          "match --engine " + self + " --games 2 --openings " + file}) {
        const ToolRun r = runTool(arguments);
        EXPECT_EQ(r.status, 1) << arguments << ": " << r.output;
        EXPECT_EQ(r.output, "error: " + file + " line 3: offset 4: not a move: 'zz'\n")
            << arguments;
    }
}

// The same game is given once as text and once in a file, and both must produce the same first
// line. A path to nothing must be reported as an unreadable file, not as a game that fails to
// parse.
TEST(EngineTool, AnalyzeTellsAFileFromGameTextByTheDisk) {
    const Scratch scratch;
    const std::string game = "\"" + SUITE_POSITION + " g8\"";
    const std::string file = scratch.write("game.txt", SUITE_POSITION + " g8\n");
    for (const std::string& source : {game, file}) {
        const ToolRun r = runTool("analyze " + source + " --depth 2");
        EXPECT_EQ(r.status, 0) << source << ": " << r.output;
        EXPECT_EQ(r.output.rfind("move number=1 side=black played=g8 score=", 0), 0u)
            << source << ": " << r.output;
    }
    const std::string missing = scratch.path("games/missing.ggf");
    const ToolRun r = runTool("analyze " + missing);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(r.output, "error: cannot read " + missing + ": No such file or directory\n");
}

// The search and move commands print scores in units of 1/128 disc, while solve prints whole
// discs.
constexpr int SCORE_PER_DISC = 128;

TEST(EngineTool, FinishedPositionsReportTheFinalMargin) {
    std::string full(BOARD_SQUARES, 'X');
    // The first 24 of 64 squares turn to O, leaving 40 for X. The margin is 16 discs, so X to move
    // scores 16 * 128 = 2048 and O to move -2048.
    full.replace(0, 24, 24, 'O');  // 40-24, no square left
    const GamePosition ended = gameOf(GAME_ENDING_WITH_AN_EMPTY).current();  // 25-38, one empty
    ASSERT_TRUE(ended.isOver());
    const int blackMargin = 25 - 38 - 1;  // the empty square goes to the winner
    // Scores are seen from the side to move. Black is 14 behind once the empty square is counted,
    // which gives -1792 with black to move and 1792 with white to move.
    const int endedScore = (ended.side() == BLACK ? blackMargin : -blackMargin) * SCORE_PER_DISC;
    const struct {
        std::string position;
        int score;
    } cases[] = {{full + " X", 16 * SCORE_PER_DISC},
                 {full + " O", -16 * SCORE_PER_DISC},
                 {ended.text(), endedScore}};
    for (const auto& c : cases) {
        for (const std::string& command : {"search \"" + c.position + "\" --depth 4",
                                           "move \"" + c.position + "\" --level 50"}) {
            const ToolRun r = runTool(command);
            EXPECT_EQ(r.status, 0) << command << ": " << r.output;
            // The whole line is fixed, even the time, because a finished game is scored by
            // counting: depth and nodes stay 0 and there is no line of play.
            EXPECT_EQ(r.output, "move=none score=" + std::to_string(c.score) +
                                    " depth=0 nodes=0 seconds=0.000 pv=- type=1 book=0 "
                                    "game=over\n")
                << command;
        }
    }
    // A suite of the same positions is solved to the same form: move=none and game=over,
    // the margin in discs, exact or as an outcome.
    const Scratch scratch;
    std::string suite;
    for (const auto& c : cases) suite += c.position + "\n";
    const std::string file = scratch.write("finished.obf", suite);
    const ToolRun exact = runTool("solve " + file);
    const ToolRun wld = runTool("solve " + file + " --wld");
    for (const ToolRun* r : {&exact, &wld}) EXPECT_EQ(r->status, 0) << r->output;
    // Suite lines count from 1 and follow the order of the cases; the first two boards are full
    // and the third has one empty square.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Exact, since each score was built as a multiple of the unit. No case is a draw, so below
        // a margin that is not positive can be called a loss, and to_string supplies the minus
        // sign but not the plus.
        const int discs = cases[i].score / SCORE_PER_DISC;
        const std::string head = "position line=" + std::to_string(i + 1) +
                                 " empties=" + std::to_string(i < 2 ? 0 : 1) + " move=none ";
        const std::string tail = " nodes=0 seconds=0.000 game=over\n";
        EXPECT_TRUE(contains(
            exact.output, head + "score=" + (discs > 0 ? "+" : "") + std::to_string(discs) + tail))
            << exact.output;
        EXPECT_TRUE(contains(wld.output, head + "result=" + (discs > 0 ? "win" : "loss") + tail))
            << wld.output;
    }
    // With the game over, the side to move has no pass to make either, so none is the one word
    // allowed.
    EXPECT_FALSE(contains(exact.output + wld.output, "move=pass")) << exact.output << wld.output;
}

// The shipped data is checked against the digest the build recorded, as the game checks it; a
// file named with --data is taken as it is, and read as carefully as any other.
TEST(EngineTool, TheDataFileMustBeTheRecordedOneUnlessNamedOnPurpose) {
    const Scratch scratch;
    scratch.directory("resources");
    const std::string tampered = scratch.path("resources/title.ccz");
    std::filesystem::copy_file(std::string(REVERSI_RESOURCES_DIR) + "/title.ccz", tampered);
    // One extra byte changes the digest but leaves the packed data in front of it intact, so the
    // same file can be refused by default and still work when named with --data.
    std::ofstream(tampered, std::ios::binary | std::ios::app) << '\0';  // past the packed data
    const FileBytes bytes = readFileBytes(tampered, MAX_DATA_FILE_BYTES);
    ASSERT_TRUE(bytes) << bytes.error;
    const std::string digest = fw::Sha256::hex(*bytes.bytes);
    // Guards the premise of the test: if the digests agreed, the refusals below would have no
    // cause.
    ASSERT_NE(digest, DATA_FILE_SHA256);
    const std::string environment = "REVERSI_RESOURCES=" + scratch.path("resources");
    const std::string suite = scratch.write("suite.obf", SUITE_POSITION + "\n");
    // nboard gets an empty input so that it ends at once instead of waiting for commands. The
    // shell accepts a redirection in the middle of a command, so --data can still be added behind
    // it below.
    const std::vector<std::string> commands = {"search " + START + " --depth 2",
                                               "move " + START + " --level 1",
                                               "solve " + suite,
                                               "eval " + START,
                                               "analyze f5d6",
                                               "match --black 1 --white 1 --games 2",
                                               "nboard </dev/null"};
    for (const std::string& command : commands) {
        const ToolRun refused = runTool(command, environment);
        EXPECT_EQ(refused.status, 1) << command << ": " << refused.output;
        EXPECT_EQ(refused.output, "error: evaluation data " + tampered +
                                      " is not the file the build recorded: its SHA-256 is " +
                                      digest + ", the build recorded " + DATA_FILE_SHA256 +
                                      " (--data FILE takes another data file)\n")
            << command;
        // The environment still points at the altered file, so the option alone makes the
        // difference between refusal and success.
        const ToolRun named = runTool(command + " --data " + tampered, environment);
        EXPECT_EQ(named.status, 0) << command << ": " << named.output;
        EXPECT_FALSE(contains(named.output, "error: ")) << command << ": " << named.output;
    }
    const ToolRun shipped = runTool("search " + START + " --depth 2");
    EXPECT_EQ(shipped.status, 0) << shipped.output;
    EXPECT_TRUE(shipped.output.starts_with("move=")) << shipped.output;

    const std::string fifo = scratch.path("data.ccz");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = scratch.path("huge.ccz");
    // resize_file needs an existing file, so an empty one is written first and then extended to 1
    // TiB.
    std::filesystem::resize_file(scratch.write("huge.ccz", ""), std::uintmax_t{1} << 40);
    const struct {
        std::string file, reason;
    } unusable[] = {{fifo, "is a FIFO, not a regular file"},
                    {huge, "longer than " + std::to_string(MAX_DATA_FILE_BYTES) + " bytes"}};
    for (const auto& u : unusable) {
        // The guarded helper is used because opening the FIFO or reading the huge file could take
        // forever.
        const GuardedRun r = runToolGuarded(
            {"search", START.substr(1, START.size() - 2), "--depth", "2", "--data", u.file});
        EXPECT_EQ(r.signal, 0) << u.file << " did not return: " << r.output;
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(r.output,
                  "error: evaluation data: cannot read " + u.file + ": " + u.reason + "\n");
    }
}

}  // namespace
