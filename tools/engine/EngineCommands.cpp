/*
 * Carries out the engine's commands: solving suites, searching, choosing a move, playing matches,
 * counting move trees, benchmarking and static evaluation. Each command checks its words before it
 * starts the engine, because startEngine ends the process when the evaluation data can't be used.
 * The engine, the global board and the game's search context are shared by all of them, so a
 * position must be set before anything is searched, evaluated or counted, and figures must be read
 * before the next search. Results go to standard output as key=value fields; errors and match
 * progress go to standard error.
 */
#include "EngineCommands.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

#include "CommandOptions.h"
#include "EngineMatch.h"
#include "EngineSearch.h"
#include "FileBytes.h"
#include "MidgameBench.h"
#include "MoveText.h"
#include "SuiteFile.h"
#include "ai/ComputerPlayer.h"
#include "ai/EndgameSolver.h"
#include "ai/Evaluation.h"
#include "ai/RootSearch.h"
#include "ai/Scores.h"
#include "ai/SearchContext.h"
#include "ai/SearchPool.h"
#include "ai/SearchState.h"
#include "ai/SmallSolvers.h"
#include "engine/Board.h"
#include "engine/Engine.h"
#include "engine/GamePosition.h"
#include "engine/Notation.h"
#include "engine/Perft.h"
#include "engine/RandomSource.h"
#include "fw/Sha256.h"
#include "scenes/DataDigest.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_OPENING_PLIES = 8;
constexpr unsigned OPENING_SEED = 2026;
constexpr int PROGRESS_EVERY = 1;
constexpr int MIN_SEARCH_DEPTH = 1, MAX_SEARCH_DEPTH = 60;
constexpr int MIN_LEVEL = 0, MAX_LEVEL = 100;
constexpr int MIN_PERFT_DEPTH = 1, MAX_PERFT_DEPTH = 20;
constexpr int DEFAULT_MATCH_GAMES = 2;
// A suite line is about 70 bytes with its scores: some 60,000 positions.
constexpr std::size_t MAX_SUITE_FILE_BYTES = 1 << 22;
constexpr std::size_t MAX_OPENINGS_FILE_BYTES = 1 << 22;

constexpr const char* SOLVE_USAGE =
    "usage: reversi-engine solve FILE.obf [--wld] [--first N] [--threads N] [--data FILE]\n"
    "  --threads: searching threads, every core by default\n";
constexpr const char* SEARCH_USAGE =
    "usage: reversi-engine search POSITION --depth D (1..60) | --time SECONDS [--threads N]\n"
    "       [--data FILE]\n"
    "  --time: the best move found within SECONDS (deepening up to D plies when --depth is\n"
    "  given too, and solving exactly when that fits)\n"
    "  --threads: searching threads, every core by default\n";
constexpr const char* MOVE_USAGE =
    "usage: reversi-engine move POSITION --level L (0..100) | --time SECONDS [--threads N]\n"
    "       [--data FILE]\n"
    "  --time: the best move found within SECONDS instead of a level's\n"
    "  --threads: searching threads, every core by default\n";
constexpr const char* MATCH_USAGE =
    "usage: reversi-engine match --black L --white L --games N [--openings FILE] [--data FILE]\n";
constexpr const char* PERFT_USAGE = "usage: reversi-engine perft D (1..20)\n";
constexpr const char* BENCH_USAGE = "usage: reversi-engine bench [--data FILE]\n";
constexpr const char* EVAL_USAGE = "usage: reversi-engine eval POSITION | FILE.obf [--data FILE]\n";
constexpr std::string_view SUITE_SUFFIX = ".obf";

constexpr OptionSpec SOLVE_OPTIONS[] = {
    {"--wld", false}, {"--first", true}, THREADS_OPTION, DATA_OPTION};
constexpr OptionSpec SEARCH_OPTIONS[] = {{"--depth", true}, TIME_OPTION, THREADS_OPTION, DATA_OPTION};
constexpr OptionSpec MOVE_OPTIONS[] = {{"--level", true}, TIME_OPTION, THREADS_OPTION, DATA_OPTION};
constexpr OptionSpec MATCH_OPTIONS[] = {
    {"--black", true}, {"--white", true}, {"--games", true}, {"--openings", true}, DATA_OPTION};
constexpr OptionSpec BENCH_OPTIONS[] = {DATA_OPTION};
constexpr OptionSpec EVAL_OPTIONS[] = {DATA_OPTION};

// The steady clock is not moved by changes to the system time, so a measured span can't come out
// negative.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The environment variable, when set, wins over the directory compiled into the program.
std::string resourcesDir() {
    const char* env = std::getenv("REVERSI_RESOURCES");
    return env ? env : REVERSI_RESOURCES_DIR;
}

}  // namespace

// The engine as the game creates it. The shipped data must be the file the build recorded, as
// the game checks it at launch: its format has no check of its own, and most damage still
// decodes into wrong coefficients. A file named with --data is taken as it is.
Engine* startEngine(const CommandOptions& options) {
    const std::optional<std::string> chosen = options.value(DATA_OPTION.name);
    const std::string path = chosen ? *chosen : resourcesDir() + "/" + EVALUATION_ASSET;
    const FileBytes file = readFileBytes(path, MAX_DATA_FILE_BYTES);
    if (!file) {
        std::fprintf(stderr, "error: evaluation data: %s\n", file.error.c_str());
        std::exit(1);
    }
    if (!chosen) {
        if (const std::string digest = fw::Sha256::hex(*file.bytes); digest != DATA_FILE_SHA256) {
            std::fprintf(stderr,
                         "error: evaluation data %s is not the file the build recorded: its "
                         "SHA-256 is %s, the build recorded %s (--data FILE takes another data "
                         "file)\n",
                         path.c_str(), digest.c_str(), DATA_FILE_SHA256);
            std::exit(1);
        }
    }
    // The file is read once, here, so the engine loads the very bytes that were checked.
    setAssetReader([bytes = *file.bytes](const std::string& name) {
        // The lambda holds its own copy of the bytes, since `file` is gone once this function
        // returns. Names other than the evaluation asset get nullopt.
        return name == EVALUATION_ASSET ? std::optional(bytes) : std::nullopt;
    });
    // The reader is installed before the engine is asked for, and the status is read after that;
    // turning the order round would test the data before the engine had a chance to load it.
    Engine* engine = Engine::getInstance();
    if (computerPlayerStatus() != DataStatus::READY) {
        std::fprintf(stderr, "error: evaluation data %s: %s\n", path.c_str(),
                     describeStatus(computerPlayerStatus()));
        std::exit(1);
    }
    return engine;
}

// Returns 2 for words the command can't accept. The commands return 1 for a file that can't be
// used, and solve does so for wrong answers as well.
int usageError(const std::string& reason, const char* usage) {
    std::fprintf(stderr, "error: %s\n%s", reason.c_str(), usage);
    return 2;
}
Parsed<std::vector<GameRecord>> readOpeningsFile(const std::string& path) {
    using Result = Parsed<std::vector<GameRecord>>;
    const FileBytes file = readFileBytes(path, MAX_OPENINGS_FILE_BYTES);
    if (!file) return Result::failure(file.error);
    Result openings = readOpeningLines(std::string(file.bytes->begin(), file.bytes->end()));
    if (!openings) return Result::failure(path + " " + openings.error);
    // An empty list has to fail here: matchCommand picks an opening modulo the size of the list,
    // which would divide by zero.
    if (openings.value->empty()) return Result::failure("no openings in " + path);
    return openings;
}

namespace {

// The engine seeds its random source from the clock; the hash keys drawn from it decide which
// table entries collide, and with them the node counts. Figures meant to repeat use one seed.
Engine* startMeasuringEngine(const CommandOptions& options) {
    Engine* engine = startEngine(options);
    gameSearchContext().random.seed(FIXED_SEED);
    return engine;
}

// Reads row 0 of the shared variation table, so it describes the latest search made in the game's
// context. The squares are joined by commas without blanks, and an empty line becomes "-", so that
// pv= stays one non-empty field.
std::string variationText() {
    std::string text;
    for (int i = 0; i < gameSearchContext().state.variationLength[0]; ++i) {
        if (i) text += ',';
        text += notation::squareName(gameSearchContext().state.variation[0][i]);
    }
    return text.empty() ? "-" : text;
}

// Counts on the global board, so the position must have been set there first. The standard start,
// with two discs of each colour, gives 64 - 2 - 2 = 60.
int empties() {
    return 64 - board.countDiscs(BLACK) - board.countDiscs(WHITE);
}

// Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, so it can't be split
// between the two sides of a match.
long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The suite file, each line a position (blank lines aside); the error names the line.
Parsed<std::vector<SuiteEntry>> readSuite(const std::string& path) {
    using Result = Parsed<std::vector<SuiteEntry>>;
    const FileBytes file = readFileBytes(path, MAX_SUITE_FILE_BYTES);
    if (!file) return Result::failure(file.error);
    Result suite = readSuiteText(std::string_view(
        reinterpret_cast<const char*>(file.bytes->data()), file.bytes->size()));
    if (!suite) return Result::failure(path + " " + suite.error);
    // Without this, solve would run over an empty suite and return success, as 0 correct + 0
    // unchecked equals a count of 0.
    if (suite.value->empty()) return Result::failure("no positions in " + path);
    return suite;
}

struct Percentiles {
    double median, p95, max;
};

// Takes the vector by value, so sorting leaves the caller's times in the order played. A
// percentile is an element and not an interpolation: of 10 times, the median is index 5 and p95 is
// index 9 (9.5 cut down). An empty list returns early because v.back() needs an element.
Percentiles percentiles(std::vector<double> v) {
    if (v.empty()) return {0, 0, 0};
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
    };
    return {at(0.5), at(0.95), v.back()};
}

// Compares signs only: +2 and +40 are the same outcome, while 0 matches nothing but 0.
bool sameOutcome(int a, int b) {
    return (a > 0) == (b > 0) && (a < 0) == (b < 0);
}

const char* outcomeName(int margin) {
    return margin > 0 ? "win" : margin < 0 ? "loss" : "draw";
}

}  // namespace

// Solves the suite's positions in order, compares each result with the expected one where the
// suite gives it, and returns 0 only when no checked position was wrong. Positions without an
// expected score are counted as unchecked and don't make the run fail.
int solveCommand(const Arguments& args) {
    const auto options = CommandOptions::parse(args, SOLVE_OPTIONS);
    if (!options) return usageError(options.error, SOLVE_USAGE);
    // The fallback INT_MAX stands for the whole suite, as the loop stops only once count reaches
    // this number.
    const auto first = options.value->number("--first", INT_MAX, 1, INT_MAX);
    if (!first) return usageError(first.error, SOLVE_USAGE);
    const auto threads = options.value->threads();
    if (!threads) return usageError(threads.error, SOLVE_USAGE);
    const Arguments& files = options.value->operands();
    if (files.size() != 1) return usageError("solve takes one suite file", SOLVE_USAGE);
    const auto suite = readSuite(files[0]);
    if (!suite) {
        std::fprintf(stderr, "error: %s\n", suite.error.c_str());
        return 1;
    }
    const bool wld = options.value->flag("--wld");
    Engine* engine = startMeasuringEngine(*options.value);
    searchPool().setThreads(static_cast<int>(*threads.value));
    int correct = 0, count = 0, unchecked = 0;
    std::uint64_t totalNodes = 0;
    double totalSeconds = 0;
    const auto context = std::make_unique<SearchContext>();  // the solves' own
    for (const SuiteEntry& e : *suite.value) {
        if (count >= *first.value) break;
        ++count;
        // Sets the global board, which is copied into the solve's own context below. The solve
        // works on that copy, so empties() still counts the discs of the position as given when
        // the line is printed.
        engine->setPosition(e.position.cells, e.position.side);
        // The counter is added to totalNodes after each solve; if it were not cleared here,
        // earlier positions would be counted again.
        context->state.nodes = 0;
        // A finished game has nothing to solve: its score is the final margin, said as
        // `search` says it.
        const GamePosition game = GamePosition::fromCells(e.position.cells, e.position.side);
        const bool over = game.isOver();
        const auto start = Clock::now();
        // Each position starts from the default move orders, as a new game does.
        context->board.copyPosition(board);
        context->board.resetMoveOrder();
        const Square move = over ? NO_MOVE : solveEndgame(*context, e.position.side, wld);
        const double seconds = secondsSince(start);
        // The solver reports in units of DISC_SCORE to the disc, while finalMargin and the suite's
        // scores are in discs. The division brings them to the same unit before they are compared.
        const int score =
            over ? game.finalMargin(e.position.side) : context->state.report.score / DISC_SCORE;
        totalNodes += context->state.nodes;
        totalSeconds += seconds;
        // A win/draw/loss solve proves only the outcome, so it is compared as one.
        std::printf("position line=%d empties=%d move=%s", e.line, empties(),
                    over ? "none" : notation::squareName(move).c_str());
        if (wld) {
            std::printf(" result=%s", outcomeName(score));
        } else {
            std::printf(" score=%+d", score);
        }
        if (e.bestScore) {
            const bool moveOk =
                std::find(e.bestMoves.begin(), e.bestMoves.end(), move) != e.bestMoves.end();
            // With +6 expected, a result of +2 is right under --wld, where both are wins, and
            // wrong without it. An exact solve must also choose one of the suite's best moves,
            // since a right score with another move is counted as a miss.
            const bool ok =
                wld ? sameOutcome(score, *e.bestScore) : score == *e.bestScore && moveOk;
            correct += ok;
            if (wld) {
                std::printf(" expected=%s ok=%s", outcomeName(*e.bestScore), ok ? "yes" : "no");
            } else {
                std::printf(" expected=%+d ok=%s", *e.bestScore, ok ? "yes" : "no");
            }
        } else {
            ++unchecked;
        }
        std::printf(" nodes=%llu seconds=%.3f%s\n",
                    static_cast<unsigned long long>(context->state.nodes), seconds,
                    over ? " game=over" : "");
        // Solves can take long, so each line is pushed out at once, even when the output is a pipe
        // or a file.
        std::fflush(stdout);
    }
    std::printf("total positions=%d correct=%d nodes=%llu seconds=%.3f nps=%.0f unchecked=%d\n",
                count, correct, static_cast<unsigned long long>(totalNodes), totalSeconds,
                totalSeconds > 0 ? totalNodes / totalSeconds : 0.0, unchecked);
    // Holds only when each position was either correct or had no expected score, which makes the
    // exit code usable in a script.
    return correct + unchecked == count ? 0 : 1;
}

namespace {

// Takes the score, depth, nodes and variation from the game's search context, so it must be called
// straight after the search that found `move`. The score is printed in the engine's own units, not
// in discs. It returns 0 so that a command can end with its result.
int reportMove(Square move, double seconds) {
    const SearchReport& r = gameSearchContext().state.lastReport;
    std::printf("move=%s score=%d depth=%d nodes=%llu seconds=%.3f pv=%s type=%d book=%d\n",
                notation::squareName(move).c_str(), r.score, r.depth,
                static_cast<unsigned long long>(gameSearchContext().state.nodes), seconds,
                variationText().c_str(), r.type, r.fromBook);
    return 0;
}

// The position as one operand, or as the board and the side apart.
Parsed<Position> positionOperand(const Arguments& operands) {
    std::string text;
    // Two operands are glued together without a blank, so the board and the side given apart read
    // the same as one joined word. With no operands or more than two, parsing is skipped and the
    // joined text serves only the error message.
    for (const std::string& word : operands) text += word;
    const auto position =
        operands.empty() || operands.size() > 2 ? std::nullopt : parsePosition(text);
    if (!position) {
        return Parsed<Position>::failure("not a position: '" + printable(text) + "' (" +
                                         POSITION_FORMAT + ")");
    }
    return {position, {}};
}

// Neither side can move: nothing to search, the score is the final margin.
int reportFinished(const Position& p) {
    // Works from the position alone, without an engine, so a finished game is answered even when
    // the evaluation data is absent. The margin is multiplied by DISC_SCORE to match the unit of
    // the score reportMove prints, and the type is exact because a final margin is not an
    // estimate.
    const int margin = GamePosition::fromCells(p.cells, p.side).finalMargin(p.side);
    std::printf("move=none score=%d depth=0 nodes=0 seconds=0.000 pv=- type=%d book=0 game=over\n",
                margin * DISC_SCORE, REPORT_EXACT);
    return 0;
}

bool isFinished(const Position& p) {
    return GamePosition::fromCells(p.cells, p.side).isOver();
}

}  // namespace

// Searches one position to a fixed depth or within a time budget and prints the result. Unlike
// moveCommand it goes straight to the search functions, without a playing level.
int searchCommand(const Arguments& args) {
    const auto options = CommandOptions::parse(args, SEARCH_OPTIONS);
    if (!options) return usageError(options.error, SEARCH_USAGE);
    const auto position = positionOperand(options.value->operands());
    if (!position) return usageError(position.error, SEARCH_USAGE);
    const auto budget = options.value->seconds(TIME_OPTION.name);
    if (!budget) return usageError(budget.error, SEARCH_USAGE);
    const std::optional<double> seconds = *budget.value;
    // The time decides whether a depth is needed. With --time, a missing --depth becomes
    // MAX_TIMED_DEPTH; without it there is no fallback, so number() fails for a missing depth as
    // well as for a bad one, and the two are told apart below for the message.
    const auto depth = options.value->number(
        "--depth", seconds ? std::optional<long>(MAX_TIMED_DEPTH) : std::nullopt, MIN_SEARCH_DEPTH,
        MAX_SEARCH_DEPTH);
    if (!depth) {
        const bool absent = !options.value->value("--depth");
        return usageError(absent ? "--depth is required (or --time SECONDS)" : depth.error, SEARCH_USAGE);
    }
    const auto threads = options.value->threads();
    if (!threads) return usageError(threads.error, SEARCH_USAGE);
    // Must come before startMeasuringEngine, which would otherwise demand the data file for a
    // position that needs no search.
    if (isFinished(*position.value)) return reportFinished(*position.value);
    searchPool().setThreads(static_cast<int>(*threads.value));
    // One seed, so that the same position always gives the same answer and node count.
    Engine* engine = startMeasuringEngine(*options.value);
    engine->setPosition(position.value->cells, position.value->side);
    setNoise(gameSearchContext(), false);
    const auto start = Clock::now();
    // Under a budget the depth is only a ceiling on how far timedMove may deepen; without one it
    // is the depth computeMove is asked for. The book is turned off there, so the answer comes
    // from the search itself.
    const Square move = seconds ? timedMove(gameSearchContext(), position.value->side, *seconds,
                                            static_cast<int>(*depth.value))
                                : computeMove(gameSearchContext(), board, position.value->side,
                                              {.keepHistory = true, .useBook = false},
                                              static_cast<int>(*depth.value), 0, 0, nullptr);
    return reportMove(move, secondsSince(start));
}

// Chooses a move as the engine does in a game, at a playing level, or within a time budget in
// place of the level.
int moveCommand(const Arguments& args) {
    const auto options = CommandOptions::parse(args, MOVE_OPTIONS);
    if (!options) return usageError(options.error, MOVE_USAGE);
    const auto parsed = positionOperand(options.value->operands());
    if (!parsed) return usageError(parsed.error, MOVE_USAGE);
    const auto budget = options.value->seconds(TIME_OPTION.name);
    if (!budget) return usageError(budget.error, MOVE_USAGE);
    const std::optional<double> seconds = *budget.value;
    // Refused rather than ranked: the timed branch below never calls playCom(), the call that
    // plays at the level, so a level given with a time would be silently ignored.
    if (seconds && options.value->value("--level"))
        return usageError("--level and --time exclude each other", MOVE_USAGE);
    // With --time the level falls back to MAX_LEVEL, 100, so that levelOption always holds a value
    // for setLevel below.
    const auto levelOption = options.value->number(
        "--level", seconds ? std::optional<long>(MAX_LEVEL) : std::nullopt, MIN_LEVEL, MAX_LEVEL);
    if (!levelOption) {
        const bool absent = !options.value->value("--level");
        return usageError(absent ? "--level is required (or --time SECONDS)" : levelOption.error, MOVE_USAGE);
    }
    const auto threads = options.value->threads();
    if (!threads) return usageError(threads.error, MOVE_USAGE);
    const Position* position = &*parsed.value;
    const int level = static_cast<int>(*levelOption.value);
    if (isFinished(*position)) return reportFinished(*position);
    searchPool().setThreads(static_cast<int>(*threads.value));
    Engine* engine = startEngine(*options.value);
    engine->setPosition(position->cells, position->side);
    // Finished games have already been answered, so a side without a move here must pass while its
    // opponent can still play. That is a valid answer, so it returns 0 and no search is started.
    if (!engine->isCanPlay(position->side)) {
        std::printf("move=pass score=0 depth=0 nodes=0 seconds=0 pv=-\n");
        return 0;
    }
    // The side to move is the engine's, so the user is given the other colour before the engine is
    // asked to play.
    engine->userColor = opponent(position->side);
    engine->setLevel(position->side, level);
    // Cleared so that the node count reportMove prints starts from zero for this move.
    gameSearchContext().state.nodes = 0;
    const auto start = Clock::now();
    const Square move =
        seconds ? timedMove(gameSearchContext(), position->side, *seconds, MAX_TIMED_DEPTH)
                : engine->playCom();
    return reportMove(move, secondsSince(start));
}

namespace {

// Random openings for `games` games, or why there are not enough different ones.
Parsed<std::vector<GameRecord>> randomOpeningsForGames(long games, int plies, unsigned seed) {
    using Result = Parsed<std::vector<GameRecord>>;
    // An empty string means there are enough different openings; otherwise it holds the reason,
    // which becomes the error.
    const std::string shortage = openingShortage(games, plies);
    if (!shortage.empty()) return Result::failure(shortage);
    // Several games share an opening, so the number of openings is worked out from the number of
    // games and is not the same figure.
    return {randomOpenings(static_cast<int>(openingsForGames(games)), plies, seed), {}};
}

// Puts the opening on the engine's board: its start position, then its moves and passes.
bool replayOpening(Engine* engine, const GameRecord& opening) {
    // Sets a position only when the opening starts elsewhere than the standard start. For a
    // standard opening it relies on the caller having just called newGame().
    if (!(opening.start() == GamePosition::start())) {
        Color cells[BOARD_SQUARES];
        opening.start().toCells(cells);
        engine->setPosition(cells, opening.start().side());
    }
    for (Square s : opening.moves()) {
        if (s == NO_MOVE) {
            engine->pass();
            continue;
        }
        // An illegal move stops the replay with the earlier moves already on the board, so after
        // false the game can't be played on; matchCommand ends the match.
        if (!engine->isCanFlip(s)) return false;
        engine->playUser(squareColumn(s), squareRow(s));
    }
    return true;
}

}  // namespace

// Plays two levels against each other and reports wins, margins and thinking times. Side A is the
// level given with --black and side B the one given with --white, but the names hold only for the
// first game on each opening: colours change after it, and the totals follow the level, not the
// colour.
int matchCommand(const Arguments& args) {
    const auto options = CommandOptions::parse(args, MATCH_OPTIONS);
    if (!options) return usageError(options.error, MATCH_USAGE);
    if (!options.value->operands().empty())
        return usageError("unexpected '" + printable(options.value->operands()[0]) + "'",
                          MATCH_USAGE);
    const auto black = options.value->number("--black", std::nullopt, MIN_LEVEL, MAX_LEVEL);
    const auto white = options.value->number("--white", std::nullopt, MIN_LEVEL, MAX_LEVEL);
    const auto gamesOption = options.value->number("--games", DEFAULT_MATCH_GAMES, 1, INT_MAX);
    // Checked in this order, so with several bad values the first one listed here is reported.
    for (const Parsed<long>* n : {&black, &white, &gamesOption}) {
        if (!*n) return usageError(n->error, MATCH_USAGE);
    }
    const int levelA = static_cast<int>(*black.value), levelB = static_cast<int>(*white.value);
    const int games = static_cast<int>(*gamesOption.value);
    const auto file = options.value->value("--openings");
    const Parsed<std::vector<GameRecord>> openingList =
        file ? readOpeningsFile(*file)
             : randomOpeningsForGames(games, DEFAULT_OPENING_PLIES, OPENING_SEED);
    if (!openingList) {
        // An openings file that can't be used returns 1 without the usage text. Asking for more
        // games than there are random openings is a fault in the words given, so it goes through
        // usageError and returns 2.
        if (file) {
            std::fprintf(stderr, "error: %s\n", openingList.error.c_str());
            return 1;
        }
        return usageError(openingList.error, MATCH_USAGE);
    }
    const std::vector<GameRecord>& openings = *openingList.value;
    Engine* engine = startEngine(*options.value);

    int winsA = 0, winsB = 0, draws = 0;
    double marginA = 0;
    std::vector<double> timesA, timesB;
    for (int g = 0; g < games; ++g) {
        // If GAMES_PER_OPENING is 2, games 0 and 1 use opening 0, with A black and then white, and
        // games 2 and 3 use opening 1. The modulo starts the list again when there are more games
        // than it can fill.
        const GameRecord& opening = openings[(g / GAMES_PER_OPENING) % openings.size()];
        const bool aIsBlack = g % GAMES_PER_OPENING == 0;
        engine->newGame();
        engine->userColor = aIsBlack ? WHITE : BLACK;  // undo is never used here
        engine->setLevel(BLACK, aIsBlack ? levelA : levelB);
        engine->setLevel(WHITE, aIsBlack ? levelB : levelA);
        // The levels are set after newGame() and before the replay, so the opening's moves are
        // made on a fresh board and the engine plays on from where they end.
        if (!replayOpening(engine, opening)) {
            std::fprintf(stderr, "error: opening %d is not legal\n", g / GAMES_PER_OPENING + 1);
            return 1;
        }
        while (!engine->isGameOver()) {
            // Read before playCom(), which makes the move and so can change turnColor; the time
            // has to be credited to the side that moved.
            const Color c = engine->turnColor;
            // The game is not over at this point, so a side that can't play has to pass. Passes
            // are left out of the move times.
            if (!engine->isCanPlay(c)) {
                engine->pass();
                continue;
            }
            const auto start = Clock::now();
            engine->playCom();
            // True when the mover is black and A has black, or the mover is white and A has white.
            const bool isA = (c == BLACK) == aIsBlack;
            (isA ? timesA : timesB).push_back(secondsSince(start));
        }
        const Color colorA = aIsBlack ? BLACK : WHITE;
        const int a = engine->getDiskCount(colorA), b = engine->getDiskCount(opponent(colorA));
        winsA += a > b;
        winsB += a < b;
        draws += a == b;
        marginA += a - b;
        // Progress goes to standard error, so standard output holds only the result lines.
        if ((g + 1) % PROGRESS_EVERY == 0) {
            std::fprintf(stderr, "game %d/%d: level %d %s %d-%d\n", g + 1, games, levelA,
                         aIsBlack ? "(black)" : "(white)", a, b);
        }
    }
    // A win is one point and a draw half, averaged over the games: 3 wins and 2 draws in 10 games
    // give (3 + 1) / 10 = 0.400. margin_a is A's mean disc difference, negative when B took more
    // discs.
    std::printf("result games=%d wins_a=%d draws=%d wins_b=%d points_a=%.3f margin_a=%.2f\n", games,
                winsA, draws, winsB, (winsA + 0.5 * draws) / games, marginA / games);
    const Percentiles pa = percentiles(timesA), pb = percentiles(timesB);
    std::printf("move_time level=%d moves=%zu median=%.4f p95=%.4f max=%.4f\n", levelA,
                timesA.size(), pa.median, pa.p95, pa.max);
    std::printf("move_time level=%d moves=%zu median=%.4f p95=%.4f max=%.4f\n", levelB,
                timesB.size(), pb.median, pb.p95, pb.max);
    std::printf("memory peak_rss_kb=%ld\n", peakResidentKb());
    return 0;
}

// Counts the leaves of the move tree with two move generators and times each of them. It evaluates
// nothing, so it takes the engine directly and needs no data file.
int perftCommand(const Arguments& args) {
    // The list of known options is empty, so any option word is refused as unknown.
    const auto options = CommandOptions::parse(args, {});
    if (!options) return usageError(options.error, PERFT_USAGE);
    if (options.value->operands().size() != 1)
        return usageError("perft takes one depth", PERFT_USAGE);
    const auto parsed =
        wholeNumber("perft", options.value->operands()[0], MIN_PERFT_DEPTH, MAX_PERFT_DEPTH);
    if (!parsed) return usageError(parsed.error, PERFT_USAGE);
    const int depth = static_cast<int>(*parsed.value);
    Engine::getInstance()->newGame();
    // Both generators are given the same depth and side, so their leaf counts can be set side by
    // side as well as their speeds.
    for (const auto& [name, perft] :
         {std::pair{"mailbox", &perftMailbox}, std::pair{"bitboard", &perftBitboard}}) {
        const auto start = Clock::now();
        const unsigned long long leaves = perft(depth, BLACK);
        const double seconds = secondsSince(start);
        std::printf("perft generator=%s depth=%d leaves=%llu seconds=%.3f nps=%.0f\n", name, depth,
                    leaves, seconds, leaves / seconds);
    }
    return 0;
}

// Searches a fixed set of midgame positions at several depths for speed figures. It uses the
// measuring engine with its fixed seed, since node counts could not be compared between runs
// otherwise.
int benchCommand(const Arguments& args) {
    const auto options = CommandOptions::parse(args, BENCH_OPTIONS);
    if (!options) return usageError(options.error, BENCH_USAGE);
    if (!options.value->operands().empty())
        return usageError("bench takes no arguments", BENCH_USAGE);
    Engine* engine = startMeasuringEngine(*options.value);
    // Built once and used for every depth, so the lines differ by depth alone.
    const std::vector<Position> positions = midgameBenchPositions(*engine);
    std::printf("bench path=%s\n", smallsolvers::chosenPath().name);
    for (int depth : MIDGAME_BENCH_DEPTHS) {
        // The digest is printed next to the speed so that a run which got faster can also be
        // checked for unchanged results.
        const MidgameFigures f = searchMidgameBench(*engine, positions, depth);
        std::printf("bench midgame depth=%d positions=%zu nodes=%llu seconds=%.3f nps=%.0f "
                    "moves-and-scores=%016llx\n",
                    depth, positions.size(), static_cast<unsigned long long>(f.nodes), f.seconds,
                    f.nodes / f.seconds, static_cast<unsigned long long>(f.digest));
        std::fflush(stdout);
    }
    return 0;
}

namespace {

// The engine's static score of p in discs for its side to move; a finished game scores its
// final margin, which is what any evaluation of it should be measured against.
struct StaticScore {
    double discs;
    bool over;
};

// A finished game returns before the engine is touched. Otherwise the position replaces the one on
// the global board, because evaluatePosition is given that board.
StaticScore staticScore(Engine* engine, const Position& p) {
    const GamePosition g = GamePosition::fromCells(p.cells, p.side);
    if (g.isOver()) return {static_cast<double>(g.finalMargin(p.side)), true};
    engine->setPosition(p.cells, p.side);
    // The cast comes before the division, so fractions of a disc are kept; dividing whole numbers
    // would cut them off.
    return {static_cast<double>(evaluatePosition(board, p.side)) / DISC_SCORE, false};
}

// A suite is named by a path that exists or by its suffix, so that a missing suite is reported
// as a file that cannot be read, not as a malformed position.
bool namesSuite(const Arguments& operands) {
    if (operands.size() != 1) return false;
    const std::string& word = operands[0];
    std::error_code error;
    // The overload with an error code returns false instead of throwing when the path can't be
    // examined, and the suffix test then decides. A word that is nothing but ".obf" doesn't pass
    // that test.
    return std::filesystem::exists(word, error) ||
           (word.size() > SUITE_SUFFIX.size() && word.ends_with(SUITE_SUFFIX));
}

// Prints the static score of each position in a suite and how far these scores lie from the
// expected ones on average. The suite is read first, so a bad file is reported without loading the
// evaluation data.
int evalSuite(const std::string& path, const CommandOptions& options) {
    const auto suite = readSuite(path);
    if (!suite) {
        std::fprintf(stderr, "error: %s\n", suite.error.c_str());
        return 1;
    }
    Engine* engine = startEngine(options);
    int index = 0, checked = 0;
    double errorSum = 0;
    for (const SuiteEntry& e : *suite.value) {
        ++index;
        const StaticScore s = staticScore(engine, e.position);
        std::printf("position index=%d line=%d empties=%d score=%+.2f", index, e.line,
                    GamePosition::fromCells(e.position.cells, e.position.side).empties(),
                    s.discs);
        if (e.bestScore) {
            std::printf(" expected=%+d", *e.bestScore);
            // Differences count by size, so errors in opposite directions don't cancel: +2.50
            // against +4 and -1.00 against -2 add 1.5 and 1.0, a mean of 1.25.
            errorSum += std::abs(s.discs - *e.bestScore);
            ++checked;
        }
        std::printf("%s\n", s.over ? " game=over" : "");
    }
    std::printf("total positions=%d checked=%d unchecked=%d", index, checked, index - checked);
    // With no expected scores the mean would be 0 / 0, so the field is printed as "-".
    if (checked > 0) {
        std::printf(" mean_error=%.2f\n", errorSum / checked);
    } else {
        std::printf(" mean_error=-\n");
    }
    return 0;
}

}  // namespace

// Tries the operands as a position first and as a suite second, so a word that parses as a
// position is never looked up as a file. When neither fits, the error is the one from the
// position.
int evalCommand(const Arguments& args) {
    const auto options = CommandOptions::parse(args, EVAL_OPTIONS);
    if (!options) return usageError(options.error, EVAL_USAGE);
    const Arguments& operands = options.value->operands();
    const auto position = positionOperand(operands);
    if (!position) {
        if (namesSuite(operands)) return evalSuite(operands[0], *options.value);
        return usageError(position.error, EVAL_USAGE);
    }
    Engine* engine = startEngine(*options.value);
    const StaticScore s = staticScore(engine, *position.value);
    std::printf("score=%+.2f empties=%d%s\n", s.discs,
                GamePosition::fromCells(position.value->cells, position.value->side).empties(),
                s.over ? " game=over" : "");
    return 0;
}
