// The engine tool's eval command against the engine's evaluation in this process: the same
// scores for the side to move, in discs, and the mean error over a suite's given scores.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EngineSession.h"
#include "TrainTestSupport.h"
#include "ai/Scores.h"

namespace {

constexpr int POSITIONS = 24;
constexpr unsigned SEED = 77;
constexpr double PRINTED_PRECISION = 0.005;  // two decimals

struct ToolRun {
    int status = -1;
    std::string output;
};

// The shell splits the command, so arguments with blanks must arrive already quoted. The tool's
// error text is merged into output, where a failed assertion can show it. status stays -1 if the
// pipe does not open or the tool ends without a normal exit.
ToolRun runTool(const std::string& arguments) {
    const std::string command = std::string(REVERSI_ENGINE_PROGRAM) + " " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads until end of file before pclose waits for the tool; a tool blocked on a full pipe
    // would never finish.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The value of `key=` in a line of key=value words, or NaN.
double field(const std::string& line, const std::string& key) {
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        // The key must open the word and touch the '=': for "score=1.25" the number starts at
        // index 6.
        if (word.rfind(key + "=", 0) == 0) return std::stod(word.substr(key.size() + 1));
    }
    // NaN keeps a missing key apart from a real 0, and it fails any EXPECT_NEAR or EXPECT_EQ it
    // reaches.
    return std::nan("");
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class EvalCommand : public ::testing::Test {
  protected:
    // Runs once before the first test; ownEvaluation needs the engine started in this process as
    // well as in the tool's.
    static void SetUpTestSuite() { train::startEngine(REVERSI_RESOURCES_DIR); }
    static double ownEvaluation(const GamePosition& p) {
        return static_cast<double>(train::engineEvaluation(p)) / DISC_SCORE;
    }
};

TEST_F(EvalCommand, APositionScoresAsTheEngineEvaluatesIt) {
    for (const GamePosition& p : train_test::randomPositions(POSITIONS / 4, SEED)) {
        // The quotes make the position text a single argument for the shell.
        const ToolRun run = runTool("eval \"" + p.text() + "\"");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NEAR(field(run.output, "score"), ownEvaluation(p), PRINTED_PRECISION) << p.text();
        EXPECT_EQ(field(run.output, "empties"), p.empties()) << run.output;
    }
}

TEST_F(EvalCommand, ASuiteGivesEachScoreAndTheMeanErrorOfThoseWithExpectedScores) {
    const auto positions = train_test::randomPositions(POSITIONS, SEED);
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "eval-command-suite.obf";
    std::vector<int> expected;  // every third line without scores: not in the error
    {
        // The enclosing block destroys the stream, so the file is flushed and closed before the
        // tool reads it.
        std::ofstream out(path);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            out << positions[i].text();
            if (i % 3 != 2) {
                // The cast comes before the subtraction, which would wrap in unsigned arithmetic.
                // Scores run from -4 to 4: i = 0 gives -4, i = 3 gives -1.
                expected.push_back(static_cast<int>(i % 9) - 4);
                out << "; A1:" << std::showpos << expected.back() << std::noshowpos;
            }
            out << "\n";
        }
    }
    const ToolRun run = runTool("eval " + path.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto printed = lines(run.output);
    ASSERT_EQ(printed.size(), positions.size() + 1) << run.output;
    double errorSum = 0;
    std::size_t checked = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const double score = field(printed[i], "score");
        EXPECT_EQ(field(printed[i], "index"), static_cast<double>(i + 1)) << printed[i];
        EXPECT_NEAR(score, ownEvaluation(positions[i]), PRINTED_PRECISION) << printed[i];
        const double given = field(printed[i], "expected");
        EXPECT_EQ(std::isnan(given), i % 3 == 2) << printed[i];
        if (!std::isnan(given)) {
            // expected holds no entry for unscored lines, so it is indexed by checked: line i = 3
            // is entry 2.
            EXPECT_EQ(given, expected[checked]) << printed[i];
            // Sums unrounded evaluations, so only the printed mean carries a rounding error.
            errorSum += std::abs(ownEvaluation(positions[i]) - given);
            ++checked;
        }
    }
    const std::string& total = printed.back();
    EXPECT_EQ(field(total, "positions"), static_cast<double>(positions.size())) << total;
    EXPECT_EQ(field(total, "checked"), static_cast<double>(checked)) << total;
    EXPECT_NEAR(field(total, "mean_error"), errorSum / checked, PRINTED_PRECISION) << total;
}

}  // namespace
