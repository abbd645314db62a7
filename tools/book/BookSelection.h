// Choosing the book's lines to an exact count, and keeping moves out of them.
#pragma once

#include <string>
#include <vector>

#include "OpeningTree.h"

// The frequent lines that make exactly `lines` lines together with the fixed ones (the first
// fixed line leads the table, the last one ends it); a fixed line that is also frequent
// counts once. Fewer when the records do not hold that many.
std::vector<CountedLine> exactLines(const OpeningTree& tree, int lines, int minLength,
                                    const std::vector<MoveLine>& fixed);

// Excluded moves, one line of square names each ("f5d6c3"), the last move the forbidden one.
// The error ("cannot read PATH: reason"), empty when read.
std::string readExcluded(const std::string& path, std::vector<MoveLine>& out);

// Cuts every record before its first excluded move; returns how many were cut.
int cutExcluded(std::vector<MoveLine>& records, const std::vector<MoveLine>& excluded);
