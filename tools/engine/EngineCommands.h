// The engine tool's commands. Each prints key=value lines that scripts can parse and returns
// the process exit code.
#pragma once

#include <string>
#include <vector>

#include "CommandOptions.h"
#include "GameRecord.h"

using Arguments = std::vector<std::string>;

class Engine;

// Every command that starts the engine takes it: the evaluation data file to use instead of the
// shipped one, which is then not checked against the build's digest.
constexpr OptionSpec DATA_OPTION = {"--data", true};

// The engine as the game creates it, with the shipped data checked against the digest the build
// recorded, or with the --data file; exits when the data is unusable.
Engine* startEngine(const CommandOptions& options);

// A command line the command cannot take: why, then the command's usage. Returns the exit code.
int usageError(const std::string& reason, const char* usage);

// The openings of a match's --openings file, at least one; the error names the file and the
// line.
Parsed<std::vector<GameRecord>> readOpeningsFile(const std::string& path);

int solveCommand(const Arguments& args);
int searchCommand(const Arguments& args);
int moveCommand(const Arguments& args);
int matchCommand(const Arguments& args);
int perftCommand(const Arguments& args);
int benchCommand(const Arguments& args);
int evalCommand(const Arguments& args);
