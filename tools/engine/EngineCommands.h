// The engine tool's commands. Each prints key=value lines that scripts can parse and returns
// the process exit code.
#pragma once

#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

int solveCommand(const Arguments& args);
int searchCommand(const Arguments& args);
int moveCommand(const Arguments& args);
int matchCommand(const Arguments& args);
int perftCommand(const Arguments& args);
int benchCommand(const Arguments& args);
