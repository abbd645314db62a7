// Turns weighted lines into the book's table form (moves shared with the line before, then
// the new ones) and writes it as the source file of the built-in table.
#pragma once

#include <string>
#include <vector>

#include "OpeningRecords.h"

struct WeightedLine {
    MoveLine moves;
    int weight;
};

struct TableLine {
    int prefixLength;
    int weight;
    MoveLine suffix;
};

// A record count as a weight: logarithmic between the smallest and largest count, mapped
// onto the book's weight range.
int weightForCount(int count, int smallest, int largest);

// Shares as many moves with the line before as the table allows, and never all of that
// line, so that each line's weight stays its own. A line that would need more new moves
// than a suffix holds is cut short; `shortened` counts those.
std::vector<TableLine> packLines(const std::vector<WeightedLine>& lines, int& shortened);

// The whole lines a table stands for, for checking what is written.
std::vector<MoveLine> unpackLines(const std::vector<TableLine>& table);

// Writes the table as C++ source; `origin` says in the file's head what it was made from.
bool writeTable(const std::string& path, const std::vector<TableLine>& table,
                const std::string& origin);
