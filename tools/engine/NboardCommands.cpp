#include "NboardCommands.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "Analysis.h"
#include "CommandLine.h"
#include "DepthLimits.h"
#include "EngineMatch.h"
#include "GameText.h"
#include "MoveText.h"
#include "NboardSession.h"

namespace {

constexpr int DEFAULT_ANALYSIS_DEPTH = 6;
constexpr long MAX_GAMES = 100000;
constexpr long MAX_OPENING_PLIES = 40;
constexpr long MAX_TIMEOUT_SECONDS = 24 * 3600;
constexpr std::size_t MAX_OPENINGS_FILE_BYTES = 1 << 22;

constexpr const char* ANALYZE_USAGE =
    "usage: reversi-engine analyze GAME [--depth D]\n"
    "  GAME: a file or the text itself (- for standard input): a GGF game, a move list\n"
    "  such as f5d6c3, or a position (64 cells of X O -, then X or O) followed by moves or\n"
    "  by the positions after each move\n";
constexpr const char* MATCH_USAGE =
    "usage: reversi-engine match --engine \"PROGRAM ARGS\" [--depth D] [--engine-depth D]\n"
    "       [--games N] [--openings FILE | --opening-plies N --seed S] [--timeout SECONDS]\n";

std::optional<std::string> option(const Arguments& args, const std::string& name) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) return args[i + 1];
    }
    return std::nullopt;
}

// An integer option within [low, high]: the fallback when absent, nullopt when malformed.
std::optional<long> number(const Arguments& args, const std::string& name, long fallback, long low,
                           long high) {
    const auto text = option(args, name);
    if (!text) return fallback;
    return parseInteger(*text, low, high);
}

// At most `limit` bytes of a file; nullopt when it cannot be read or is longer.
std::optional<std::string> readFile(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    text.resize(limit + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad() || static_cast<std::size_t>(in.gcount()) > limit) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::optional<std::string> gameArgument(const std::string& argument, std::string& error) {
    if (argument == "-") {
        std::string text(std::istreambuf_iterator<char>(std::cin), {});
        return text;
    }
    std::ifstream probe(argument);
    if (!probe) return argument;  // not a file: the game itself
    auto text = readFile(argument, MAX_GAME_TEXT_BYTES);
    if (!text)
        error = "cannot read " + argument + " (or longer than " +
                std::to_string(MAX_GAME_TEXT_BYTES) + " bytes)";
    return text;
}

std::optional<std::vector<GameRecord>> readOpenings(const std::string& path) {
    const auto text = readFile(path, MAX_OPENINGS_FILE_BYTES);
    if (!text) {
        std::cerr << "error: cannot read " << path << "\n";
        return std::nullopt;
    }
    std::vector<GameRecord> openings;
    std::istringstream lines(*text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (trim(line).empty() || trim(line).front() == '#') continue;
        Parsed<GameRecord> opening = readGameText(line);
        if (!opening) {
            std::cerr << "error: " << path << " line " << number << ": " << opening.error << "\n";
            return std::nullopt;
        }
        openings.push_back(std::move(*opening.value));
    }
    return openings;
}

}  // namespace

int nboardCommand(const Arguments& args) {
    if (std::find(args.begin(), args.end(), "--depths") != args.end()) {
        std::cout << depthMappingText();
        return 0;
    }
    if (!args.empty()) {
        std::cerr << "usage: reversi-engine nboard [--depths]\n";
        return 2;
    }
    Engine* engine = startEngine();
    NboardSession session(*engine, std::cout);
    session.run(std::cin);
    return 0;
}

int analyzeCommand(const Arguments& args) {
    const auto depth =
        number(args, "--depth", DEFAULT_ANALYSIS_DEPTH, MIN_PROTOCOL_DEPTH, MAX_PROTOCOL_DEPTH);
    if (args.empty() || args[0].rfind("--", 0) == 0 || !depth) {
        std::cerr << ANALYZE_USAGE;
        return 2;
    }
    std::string error;
    const auto text = gameArgument(args[0], error);
    if (!text) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    const Parsed<GameRecord> record = readGameText(*text);
    if (!record) {
        std::cerr << "error: game not read: " << record.error << "\n";
        return 1;
    }
    Engine* engine = startEngine();
    const SearchLimits limits = scoringLimits(limitsForDepth(static_cast<int>(*depth)));
    printAnalysis(std::cout, analyzeGame(*engine, *record.value, limits));
    return 0;
}

int engineMatchCommand(const Arguments& args) {
    MatchOptions o;
    const auto command = option(args, "--engine");
    const auto depth = number(args, "--depth", o.depth, MIN_PROTOCOL_DEPTH, MAX_PROTOCOL_DEPTH);
    const auto peerDepth = number(args, "--engine-depth", depth.value_or(o.depth),
                                  MIN_PROTOCOL_DEPTH, MAX_PROTOCOL_DEPTH);
    const auto games = number(args, "--games", o.games, 1, MAX_GAMES);
    const auto plies = number(args, "--opening-plies", o.openingPlies, 0, MAX_OPENING_PLIES);
    const auto seed = number(args, "--seed", o.seed, 0, UINT32_MAX);
    const auto timeout = number(args, "--timeout", 120, 1, MAX_TIMEOUT_SECONDS);
    if (!command || !depth || !peerDepth || !games || !plies || !seed || !timeout) {
        std::cerr << MATCH_USAGE;
        return 2;
    }
    auto argv = splitCommandLine(*command);
    if (!argv) {
        std::cerr << "error: --engine: " << argv.error << "\n";
        return 2;
    }
    o.peerCommand = std::move(*argv.value);
    o.depth = static_cast<int>(*depth);
    o.peerDepth = static_cast<int>(*peerDepth);
    o.games = static_cast<int>(*games);
    o.openingPlies = static_cast<int>(*plies);
    o.seed = static_cast<unsigned>(*seed);
    o.moveTimeout = std::chrono::seconds(*timeout);
    if (const auto file = option(args, "--openings")) {
        auto openings = readOpenings(*file);
        if (!openings) return 1;
        if (openings->empty()) {
            std::cerr << "error: no openings in " << *file << "\n";
            return 1;
        }
        o.openings = std::move(*openings);
    }
    Engine* engine = startEngine();
    MatchTotals totals;
    std::string error;
    if (!runEngineMatch(*engine, o, std::cout, totals, error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    return 0;
}
