// Reading a line of at most `limit` bytes from a stream: a longer line is skipped up to its
// end and reported, so no sender can make us hold more than the limit.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

enum class LineStatus { LINE, TOO_LONG, END };

LineStatus readBoundedLine(std::istream& in, std::string& line, std::size_t limit);
