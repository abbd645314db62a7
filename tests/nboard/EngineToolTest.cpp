/*
 * Runs the engine program as a child process and checks its exit status and printed text. The
 * tests go through runTool, which hands one command line to the shell and collects the output. The
 * cases cover positions lacking centre discs, both kinds of match, game analysis and the depth
 * listing.
 */
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "NboardTestSupport.h"

namespace {

struct ToolRun {
    int status;
    std::string output;
};

// The tool with `arguments` (fixed text of this test, no outside input), its exit status and
// its standard output and error.
ToolRun runTool(const std::string& arguments) {
    // The shell parses this line, so double quotes in the arguments keep a position and its side
    // together as one word; 2>&1 folds error text into the same pipe.
    const std::string command = std::string(REVERSI_ENGINE_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // A status of -1 stands for a failed popen or a child that did not exit normally; it cannot be
    // mistaken for a real exit code, which is 0 to 255.
    ToolRun run{-1, {}};
    if (!pipe) return run;
    char buffer[4096];
    // Reads to the end of the output before pclose, so the child is not cut off while still
    // writing.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(EngineTool, PositionsWithoutTheirCentreAreRefused) {
    const std::string empty(64, '-');
    std::string corners = empty;
    corners[0] = 'X';
    corners[63] = 'O';
    std::string threeCentre = GamePosition::start().text();
    // Cell 27 is row 3, column 3 counted from 0, one of the four centre squares.
    threeCentre[27] = '-';
    // The cut to 64 characters drops the side to move, which the commands below add themselves.
    for (const std::string& cells : {empty, corners, threeCentre.substr(0, 64)}) {
        for (const std::string& command :
             {"search \"" + cells + " X\" --depth 2", "move \"" + cells + " X\" --level 10"}) {
            const ToolRun r = runTool(command);
            EXPECT_EQ(r.status, 2) << command << ": " << r.output;
            EXPECT_NE(r.output.find("usage: reversi-engine"), std::string::npos) << r.output;
        }
    }
    // The same search on the full start position must succeed, so the refusals above come from the
    // cells and not from the command's form.
    const ToolRun ok = runTool("search \"" + GamePosition::start().text() + "\" --depth 2");
    EXPECT_EQ(ok.status, 0) << ok.output;
    EXPECT_EQ(ok.output.rfind("move=", 0), 0u) << ok.output;
}

TEST(EngineTool, LevelMatchesKeepTheirOptionsAndEngineMatchesTheirs) {
    const ToolRun levels = runTool("match --black 1 --white 2 --games 2");
    EXPECT_EQ(levels.status, 0) << levels.output;
    EXPECT_NE(levels.output.find("result games=2 wins_a="), std::string::npos) << levels.output;
    const ToolRun engines = runTool("match --engine \"" + std::string(REVERSI_ENGINE_PROGRAM) +
                                    " nboard\" --depth 1 --games 2 --opening-plies 4");
    EXPECT_EQ(engines.status, 0) << engines.output;
    EXPECT_NE(engines.output.find("\nresult games=2 wins="), std::string::npos) << engines.output;
    // Inside double quotes the shell leaves the lone single quote as it is, so the tool itself has
    // to report it.
    const ToolRun bad = runTool("match --engine \"'unbalanced\" --games 2");
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("error: --engine: unterminated ' quote"), std::string::npos)
        << bad.output;
}

TEST(EngineTool, AnalyzeReadsInlineGamesAndReportsBadOnes) {
    const ToolRun good = runTool("analyze f5d6c3 --depth 2");
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_EQ(good.output.rfind("move number=1 side=black played=f5 score=", 0), 0u) << good.output;
    // Of f5, d6 and c3 White plays only d6, hence moves=1.
    EXPECT_NE(good.output.find("\ntotal side=white moves=1 error="), std::string::npos)
        << good.output;
    // An unreadable game exits with 1, unlike the bad command lines above, which exit with 2.
    const ToolRun bad = runTool("analyze f5f5");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.output, "error: game not read: move 2 (f5): illegal\n");
    const ToolRun depths = runTool("nboard --depths");
    EXPECT_EQ(depths.status, 0);
    EXPECT_NE(depths.output.find("depth 12-60: level 100"), std::string::npos) << depths.output;
}

}  // namespace
