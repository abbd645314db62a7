// The engine tool's commands. Each prints key=value lines that scripts can parse and returns
// the process exit code.
#pragma once

#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

class Engine;

// The engine as the game creates it, with the shipped data; exits when the data is unusable.
Engine* startEngine();

int solveCommand(const Arguments& args);
int searchCommand(const Arguments& args);
int moveCommand(const Arguments& args);
int matchCommand(const Arguments& args);
int perftCommand(const Arguments& args);
int benchCommand(const Arguments& args);
