// The opening book's lines as built into the program. Line i is the first `prefixLength`
// moves of line i - 1 followed by its `suffix`; every line starts from the initial position
// with black to move. Passes are not written: a move illegal for the side to move is played
// by the other side.
#pragma once

#include <cstdint>
#include <span>

// Limits the built-in table keeps (the tool that writes it and the tests hold it to them).
constexpr int BOOK_MAX_PREFIX = 27;
constexpr int BOOK_MAX_SUFFIX = 15;
constexpr int BOOK_MIN_LINE = 3;
constexpr int BOOK_MAX_LINE = 30;
constexpr int BOOK_MIN_WEIGHT = 33;
constexpr int BOOK_MAX_WEIGHT = 106;

struct BookLine {
    int prefixLength;
    int weight;
    std::uint8_t suffix[BOOK_MAX_SUFFIX + 1];  // square codes, ended by 0
};

std::span<const BookLine> builtInBookLines();
