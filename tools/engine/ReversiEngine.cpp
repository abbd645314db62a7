// reversi-engine: the computer player from the command line, for measuring and for scripts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "EngineCommands.h"
#include "NboardCommands.h"

namespace {

// The adjacent literals join into one string, and a piece without a newline, such as the one
// ending in "[--games N]", runs on into the next. Nothing ties this list to the comparisons in
// main, so a new command has to be added in both places.
constexpr const char* USAGE =
    "usage: reversi-engine COMMAND ...\n"
    "  solve FILE.obf [--wld] [--first N]     exact (or win/draw/loss) solves of a suite\n"
    "  search POSITION --depth D              one mid-game search\n"
    "  search POSITION --time SECONDS [--depth D]   the best move within a time budget\n"
    "  move POSITION --level L | --time SECONDS   the computer's choice at a level, or in time\n"
    "  eval POSITION | FILE.obf               the static evaluation, or a suite's and its error\n"
    "  match --black L --white L --games N [--openings FILE]   level against level\n"
    "  match --engine \"PROGRAM ARGS\" [--depth D | --time SECONDS] [--engine-depth D]\n"
    "        [--games N]"
    " [--openings FILE | --opening-plies N --seed S] [--timeout SECONDS]\n"
    "                                         against another NBoard engine program\n"
    "  nboard [--depths]                      an NBoard protocol (version 2 or 1) engine\n"
    "  analyze GAME [--depth D | --time SECONDS]   a game scored move by move\n"
    "  perft D                                move-path counts from the start\n"
    "  bench                                  mid-game searches at depths 8, 10 and 12\n"
    "POSITION: 64 cells a1..h8 of X, O and -, then the side to move (X or O).\n"
    "Every command that uses the engine takes --data FILE: that evaluation data file instead of\n"
    "the shipped one, which must be the file the build recorded.\n";

}  // namespace

int main(int argc, char** argv) {
    // This check must come before argv[1] and argv + 2 are used. With a command alone, as in
    // "reversi-engine bench", argc is 2 and the argument range is simply empty.
    if (argc < 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string command = argv[1];
    const Arguments args(argv + 2, argv + argc);
    if (command == "solve") return solveCommand(args);
    if (command == "search") return searchCommand(args);
    if (command == "move") return moveCommand(args);
    if (command == "eval") return evalCommand(args);
    if (command == "match") {
        // Both kinds of match share one command word, and "--engine" anywhere among the arguments
        // picks the one against another program. Whole arguments are compared, so "--engine-depth"
        // by itself still leads to matchCommand. The list is passed on unchanged, with "--engine"
        // still in it.
        const bool engineMatch = std::find(args.begin(), args.end(), "--engine") != args.end();
        return engineMatch ? engineMatchCommand(args) : matchCommand(args);
    }
    if (command == "nboard") return nboardCommand(args);
    if (command == "analyze") return analyzeCommand(args);
    if (command == "perft") return perftCommand(args);
    if (command == "bench") return benchCommand(args);
    // An unknown command ends like a missing one: usage on standard error, which keeps it out of a
    // script's captured output, and exit status 2. Otherwise the command's own return value
    // becomes the exit status.
    std::fputs(USAGE, stderr);
    return 2;
}
