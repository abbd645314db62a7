// An engine command given as one string ("./engine nboard --x 'a b'") split into program and
// arguments the way a shell splits words, without a shell: no variables, globs, redirections
// or command separators are ever interpreted, so the text can run exactly one program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "GameRecord.h"

// Blanks separate words; 'single quotes' keep text as is; "double quotes" keep text with \"
// and \\ escapes; a backslash outside quotes keeps the next character.
Parsed<std::vector<std::string>> splitCommandLine(std::string_view text);
