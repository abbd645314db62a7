// The engine tool's protocol commands: the NBoard engine, game analysis, and matches against
// other NBoard engine programs.
#pragma once

#include "EngineCommands.h"

int nboardCommand(const Arguments& args);
int analyzeCommand(const Arguments& args);
int engineMatchCommand(const Arguments& args);
