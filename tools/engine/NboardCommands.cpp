/*
 * Runs the three subcommands: a protocol session on standard input and output, the analysis of one
 * game, and a match against another program. Each one parses and checks its options before it
 * starts the engine, so a mistake on the command line is reported without that work. Values travel
 * as Parsed results, and each must be tested before its value is used. The commands return the
 * process status, 0 for success.
 */
#include "NboardCommands.h"

#include <sys/stat.h>

#include <cctype>
#include <iostream>
#include <optional>

#include "Analysis.h"
#include "CommandLine.h"
#include "CommandOptions.h"
#include "DepthLimits.h"
#include "EngineMatch.h"
#include "FileBytes.h"
#include "GameText.h"
#include "MoveText.h"
#include "NboardSession.h"
#include "ai/SearchPool.h"

namespace {

constexpr int DEFAULT_ANALYSIS_DEPTH = 6;
constexpr long MAX_GAMES = 100000;
constexpr long MAX_OPENING_PLIES = 40;
constexpr long DEFAULT_TIMEOUT_SECONDS = 120;
constexpr long MAX_TIMEOUT_SECONDS = 24 * 3600;
constexpr std::size_t MAX_FILE_NAME_EXTENSION = 8;
// Marks that may follow the last '.' of a position, as cells or as the side to move; looksLikePath
// does not take them for a file extension.
constexpr std::string_view CELL_AND_SIDE_MARKS = "XxOo*";

constexpr const char* ANALYZE_USAGE =
    "usage: reversi-engine analyze GAME [--depth D | --time SECONDS] [--threads N] [--data FILE]\n"
    "  GAME: a file or the text itself (- for standard input): a GGF game, a move list\n"
    "  such as f5d6c3, or a position (64 cells of X O -, then X or O) followed by moves or\n"
    "  by the positions after each move\n"
    "  --time: each position ranked within SECONDS instead of to a depth\n"
    "  --threads: searching threads, every core by default\n";
constexpr const char* MATCH_USAGE =
    "usage: reversi-engine match --engine \"PROGRAM ARGS\" [--depth D | --time SECONDS]\n"
    "       [--engine-depth D]"
    " [--games N] [--openings FILE | --opening-plies N --seed S] [--timeout SECONDS]\n"
    "       [--data FILE]\n"
    "  --time: our side's moves searched within SECONDS each instead of to a depth\n";
constexpr const char* NBOARD_USAGE =
    "usage: reversi-engine nboard [--depths] [--threads N] [--data FILE]\n"
    "  --threads: searching threads, every core by default\n";

// The flag beside each name tells whether the option takes a value: --depths stands alone, while
// --depth is followed by a number.
constexpr OptionSpec NBOARD_OPTIONS[] = {{"--depths", false}, THREADS_OPTION, DATA_OPTION};
constexpr OptionSpec ANALYZE_OPTIONS[] = {{"--depth", true}, TIME_OPTION, THREADS_OPTION,
                                          DATA_OPTION};
constexpr OptionSpec MATCH_OPTIONS[] = {
    {"--engine", true}, {"--depth", true},    {"--engine-depth", true},
    {"--games", true},  {"--openings", true}, {"--opening-plies", true},
    {"--seed", true},   {"--timeout", true},  TIME_OPTION,
    DATA_OPTION};

// A name that can only be a file's: game text holds no '/', and no '.' before a file
// extension ('.' alone is an empty cell, "X" or "O" after it a side to move).
bool looksLikePath(std::string_view word) {
    if (word.find('/') != std::string_view::npos) return true;
    // Only the text after the last dot is judged. In "game.txt" that is "txt", which has letters
    // no position uses, so it is a path; in "f5d6c3" there is no dot, so it is not.
    const std::size_t dot = word.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = word.substr(dot + 1);
    if (extension.empty() || extension.size() > MAX_FILE_NAME_EXTENSION) return false;
    for (char c : extension) {
        // A blank before the side to move ends up here: "...XO... X" leaves " X" after its last
        // dot and is no path.
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    // An extension made only of cell marks, as in "board.xo", does not count as a path by itself.
    // Such a file is still read when it exists.
    return extension.find_first_not_of(CELL_AND_SIDE_MARKS) != std::string_view::npos;
}

// The game's text: standard input for "-", the file when one is there, else the argument
// itself unless it can only name a file.
Parsed<std::string> gameArgument(const std::string& argument) {
    using Result = Parsed<std::string>;
    if (argument == "-") {
        // One byte past the limit is enough for the game reader to refuse a longer text.
        std::string text(MAX_GAME_TEXT_BYTES + 1, '\0');
        std::cin.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A short input sets the stream's fail state, but gcount still holds the bytes that
        // arrived, so the padding is cut off here.
        text.resize(static_cast<std::size_t>(std::cin.gcount()));
        return {std::move(text), {}};
    }
    struct stat status {};
    const bool exists = ::stat(argument.c_str(), &status) == 0;
    // An existing file wins even when its name reads as moves, such as one called f5d6. A missing
    // file whose name looks like a path goes on to the read below, so the user gets a file error
    // and not a complaint about bad moves.
    if (!exists && !looksLikePath(argument)) return {argument, {}};
    const FileBytes file = readFileBytes(argument, MAX_GAME_TEXT_BYTES);
    if (!file) return Result::failure(file.error);
    return {std::string(file.bytes->begin(), file.bytes->end()), {}};
}

}  // namespace

// Checks the options, then serves the protocol until session.run returns.
int nboardCommand(const Arguments& args) {
    const auto options = CommandOptions::parse(args, NBOARD_OPTIONS);
    if (!options) return usageError(options.error, NBOARD_USAGE);
    if (!options.value->operands().empty())
        return usageError("nboard takes no operands", NBOARD_USAGE);
    const auto threads = options.value->threads();
    if (!threads) return usageError(threads.error, NBOARD_USAGE);
    // Prints the mapping and ends before the engine starts, but after --threads has been checked,
    // so a bad thread count is an error here too.
    if (options.value->flag("--depths")) {
        std::cout << depthMappingText();
        return 0;
    }
    searchPool().setThreads(static_cast<int>(*threads.value));
    Engine* engine = startEngine(*options.value);
    NboardSession session(*engine, std::cout);
    session.run(std::cin);
    return 0;
}

// Checks all options before it touches the game argument, then reads the text, parses it into a
// record and analyses that. Usage mistakes print the usage text; an unreadable game prints one
// error line and returns 1.
int analyzeCommand(const Arguments& args) {
    const auto options = CommandOptions::parse(args, ANALYZE_OPTIONS);
    if (!options) return usageError(options.error, ANALYZE_USAGE);
    const auto depth = options.value->number("--depth", DEFAULT_ANALYSIS_DEPTH, MIN_PROTOCOL_DEPTH,
                                             MAX_PROTOCOL_DEPTH);
    if (!depth) return usageError(depth.error, ANALYZE_USAGE);
    const auto budget = options.value->seconds(TIME_OPTION.name);
    if (!budget) return usageError(budget.error, ANALYZE_USAGE);
    // depth holds a number even when the option was left out, so the test asks for the option
    // itself. The budget is a nested optional: the outer one says the text was valid, the inner
    // one that --time was given.
    if (*budget.value && options.value->value("--depth"))
        return usageError("--depth and --time exclude each other", ANALYZE_USAGE);
    const auto threads = options.value->threads();
    if (!threads) return usageError(threads.error, ANALYZE_USAGE);
    if (options.value->operands().size() != 1)
        return usageError("analyze takes one game", ANALYZE_USAGE);
    const auto text = gameArgument(options.value->operands()[0]);
    if (!text) {
        std::cerr << "error: " << text.error << "\n";
        return 1;
    }
    const Parsed<GameRecord> record = readGameText(*text.value);
    if (!record) {
        std::cerr << "error: game not read: " << record.error << "\n";
        return 1;
    }
    searchPool().setThreads(static_cast<int>(*threads.value));
    Engine* engine = startEngine(*options.value);
    SearchLimits limits = scoringLimits(limitsForDepth(static_cast<int>(*depth.value)));
    // 0 stands for no --time. The limits for the depth are built either way, with the default
    // depth when --time is used.
    limits.seconds = budget.value->value_or(0);
    printAnalysis(std::cout, analyzeGame(*engine, *record.value, limits));
    return 0;
}

// Collects the options into a MatchOptions, whose initial values serve as defaults for depth,
// games, plies and seed, then runs the match.
int engineMatchCommand(const Arguments& args) {
    MatchOptions o;
    const auto parsed = CommandOptions::parse(args, MATCH_OPTIONS);
    if (!parsed) return usageError(parsed.error, MATCH_USAGE);
    const CommandOptions& options = *parsed.value;
    if (!options.operands().empty())
        return usageError("unexpected '" + printable(options.operands()[0]) + "'", MATCH_USAGE);
    const auto command = options.value("--engine");
    if (!command) return usageError("--engine is required", MATCH_USAGE);
    const auto depth = options.number("--depth", o.depth, MIN_PROTOCOL_DEPTH, MAX_PROTOCOL_DEPTH);
    // The other program plays at our depth unless told otherwise: --depth 10 alone sets both to
    // 10. value_or is needed because depth has not been checked yet and may hold an error.
    const auto peerDepth = options.number("--engine-depth", depth.value.value_or(o.depth),
                                          MIN_PROTOCOL_DEPTH, MAX_PROTOCOL_DEPTH);
    const auto games = options.number("--games", o.games, 1, MAX_GAMES);
    const auto plies = options.number("--opening-plies", o.openingPlies, 0, MAX_OPENING_PLIES);
    // The upper limit keeps the seed within 32 bits for the cast to unsigned below.
    const auto seed = options.number("--seed", o.seed, 0, UINT32_MAX);
    const auto timeout =
        options.number("--timeout", DEFAULT_TIMEOUT_SECONDS, 1, MAX_TIMEOUT_SECONDS);
    // All six numbers are parsed first and checked together, so with several bad ones the first in
    // this list is reported. None may be dereferenced before this loop.
    for (const Parsed<long>* n : {&depth, &peerDepth, &games, &plies, &seed, &timeout}) {
        if (!*n) return usageError(n->error, MATCH_USAGE);
    }
    const auto budget = options.seconds(TIME_OPTION.name);
    if (!budget) return usageError(budget.error, MATCH_USAGE);
    if (*budget.value && options.value("--depth"))
        return usageError("--depth and --time exclude each other", MATCH_USAGE);
    o.seconds = budget.value->value_or(0);
    // The program and its arguments arrive as one string and are split here into separate words.
    auto argv = splitCommandLine(*command);
    if (!argv) {
        std::cerr << "error: --engine: " << argv.error << "\n";
        // A command that cannot be split returns 2, unlike the failures further down, which return
        // 1.
        return 2;
    }
    o.peerCommand = std::move(*argv.value);
    o.depth = static_cast<int>(*depth.value);
    o.peerDepth = static_cast<int>(*peerDepth.value);
    o.games = static_cast<int>(*games.value);
    o.openingPlies = static_cast<int>(*plies.value);
    o.seed = static_cast<unsigned>(*seed.value);
    o.moveTimeout = std::chrono::seconds(*timeout.value);
    // A file of openings takes the place of random ones, so the check that enough openings exist
    // for the number of games applies only without it. --opening-plies and --seed must still be
    // valid numbers, since they were checked above.
    if (const auto file = options.value("--openings")) {
        auto openings = readOpeningsFile(*file);
        if (!openings) {
            std::cerr << "error: " << openings.error << "\n";
            return 1;
        }
        o.openings = std::move(*openings.value);
    } else if (const std::string shortage = openingShortage(o.games, o.openingPlies);
               !shortage.empty()) {
        return usageError(shortage, MATCH_USAGE);
    }
    Engine* engine = startEngine(options);
    MatchTotals totals;
    std::string error;
    // error is read only when the match reports failure.
    if (!runEngineMatch(*engine, o, std::cout, totals, error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    return 0;
}
