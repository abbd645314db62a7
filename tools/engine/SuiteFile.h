// Endgame suites: one position a line, 64 cells and the side to move, then optionally ';'
// and "MOVE:SCORE" items (best first) giving the moves' exact scores.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameRecord.h"
#include "engine/Types.h"

constexpr const char* POSITION_FORMAT =
    "64 cells a1..h8 of X, O and - with the four centre cells filled, then X or O";

struct Position {
    Color cells[64];
    Color side;
};

// A position as the engine's notation reads it (64 cells of X, O and - and then X or O, blanks
// anywhere), the four centre cells filled.
std::optional<Position> parsePosition(std::string_view text);

struct SuiteEntry {
    int line = 0;  // in the file, from 1
    Position position;
    std::optional<int> bestScore;  // none: the line gives no scores, nothing to check
    std::vector<Square> bestMoves;
};

// A suite line: a position, then optionally ';' and the moves' scores.
Parsed<SuiteEntry> readSuiteLine(std::string_view line);
// Every line of the text (blank lines aside; a UTF-8 byte-order mark at its start is skipped);
// the error names the line.
Parsed<std::vector<SuiteEntry>> readSuiteText(std::string_view text);
