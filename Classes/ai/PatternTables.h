// Pattern geometry of the evaluation: the eleven tables, the 46 pattern uses that read them,
// the mirror symmetry under which a table is stored by its canonical entries only, and how
// many uses cover each square. All of it is compile-time data shared by the evaluation, the
// loader and the tools that write the data file.
//
// A table for a pattern of n squares has 3^n entries. The index of a use is the sum over its
// squares of digit * 3^k, k the square's place in the use (0 first), the digit 0 for a disc of
// the side evaluated, 1 empty, 2 the other side. Cell codes BLACK 0, EMPTY 1, WHITE 2 are black's
// digits, so black's index reads straight off the board.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Types.h"

enum PatternTable : int {
    edge2X,
    line2,
    line3,
    line4,
    diagonal8,
    diagonal7,
    diagonal6,
    diagonal5,
    diagonal4,
    corner3x3,
    corner2x5,
    PATTERN_TABLE_COUNT
};

constexpr int PATTERN_USE_COUNT = 46;
constexpr int MAX_PATTERN_SQUARES = 10;
constexpr int DIGIT_BASE = 3;
constexpr int OWN_DIGIT = 0, EMPTY_DIGIT = 1, OTHER_DIGIT = 2;

constexpr int power3(int n) { return n == 0 ? 1 : DIGIT_BASE * power3(n - 1); }

struct PatternUse {
    PatternTable table;
    int length;
    std::array<Square, MAX_PATTERN_SQUARES> squares;  // digit 3^0 first
};

namespace pattern_detail {

// "a1 b1 c1" -> squares; keeps the table of uses readable as the squares' names.
constexpr PatternUse parseUse(PatternTable table, const char* names) {
    PatternUse use{table, 0, {}};
    for (const char* p = names; *p != '\0';) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        use.squares[use.length++] = toSquare(p[0] - 'a', p[1] - '1');
        p += 2;
    }
    return use;
}

}  // namespace pattern_detail

// The 46 uses, grouped by table.
constexpr std::array<PatternUse, PATTERN_USE_COUNT> PATTERN_USES = [] {
    using pattern_detail::parseUse;
    return std::array<PatternUse, PATTERN_USE_COUNT>{
        parseUse(edge2X, "a1 b1 c1 d1 e1 f1 g1 h1 b2 g2"),
        parseUse(edge2X, "a8 b8 c8 d8 e8 f8 g8 h8 b7 g7"),
        parseUse(edge2X, "a1 a2 a3 a4 a5 a6 a7 a8 b2 b7"),
        parseUse(edge2X, "h1 h2 h3 h4 h5 h6 h7 h8 g2 g7"),
        parseUse(line2, "a2 b2 c2 d2 e2 f2 g2 h2"),
        parseUse(line2, "a7 b7 c7 d7 e7 f7 g7 h7"),
        parseUse(line2, "b1 b2 b3 b4 b5 b6 b7 b8"),
        parseUse(line2, "g1 g2 g3 g4 g5 g6 g7 g8"),
        parseUse(line3, "a3 b3 c3 d3 e3 f3 g3 h3"),
        parseUse(line3, "a6 b6 c6 d6 e6 f6 g6 h6"),
        parseUse(line3, "c1 c2 c3 c4 c5 c6 c7 c8"),
        parseUse(line3, "f1 f2 f3 f4 f5 f6 f7 f8"),
        parseUse(line4, "a4 b4 c4 d4 e4 f4 g4 h4"),
        parseUse(line4, "a5 b5 c5 d5 e5 f5 g5 h5"),
        parseUse(line4, "d1 d2 d3 d4 d5 d6 d7 d8"),
        parseUse(line4, "e1 e2 e3 e4 e5 e6 e7 e8"),
        parseUse(diagonal8, "a1 b2 c3 d4 e5 f6 g7 h8"),
        parseUse(diagonal8, "h1 g2 f3 e4 d5 c6 b7 a8"),
        parseUse(diagonal7, "b1 c2 d3 e4 f5 g6 h7"),
        parseUse(diagonal7, "a2 b3 c4 d5 e6 f7 g8"),
        parseUse(diagonal7, "g1 f2 e3 d4 c5 b6 a7"),
        parseUse(diagonal7, "h2 g3 f4 e5 d6 c7 b8"),
        parseUse(diagonal6, "c1 d2 e3 f4 g5 h6"),
        parseUse(diagonal6, "a3 b4 c5 d6 e7 f8"),
        parseUse(diagonal6, "f1 e2 d3 c4 b5 a6"),
        parseUse(diagonal6, "h3 g4 f5 e6 d7 c8"),
        parseUse(diagonal5, "d1 e2 f3 g4 h5"),
        parseUse(diagonal5, "a4 b5 c6 d7 e8"),
        parseUse(diagonal5, "e1 d2 c3 b4 a5"),
        parseUse(diagonal5, "h4 g5 f6 e7 d8"),
        parseUse(diagonal4, "e1 f2 g3 h4"),
        parseUse(diagonal4, "a5 b6 c7 d8"),
        parseUse(diagonal4, "d1 c2 b3 a4"),
        parseUse(diagonal4, "h5 g6 f7 e8"),
        parseUse(corner3x3, "a1 b1 c1 a2 b2 c2 a3 b3 c3"),
        parseUse(corner3x3, "a8 b8 c8 a7 b7 c7 a6 b6 c6"),
        parseUse(corner3x3, "h1 g1 f1 h2 g2 f2 h3 g3 f3"),
        parseUse(corner3x3, "h8 g8 f8 h7 g7 f7 h6 g6 f6"),
        parseUse(corner2x5, "a1 b1 c1 d1 e1 a2 b2 c2 d2 e2"),
        parseUse(corner2x5, "a1 a2 a3 a4 a5 b1 b2 b3 b4 b5"),
        parseUse(corner2x5, "a8 b8 c8 d8 e8 a7 b7 c7 d7 e7"),
        parseUse(corner2x5, "a8 a7 a6 a5 a4 b8 b7 b6 b5 b4"),
        parseUse(corner2x5, "h1 g1 f1 e1 d1 h2 g2 f2 e2 d2"),
        parseUse(corner2x5, "h1 h2 h3 h4 h5 g1 g2 g3 g4 g5"),
        parseUse(corner2x5, "h8 g8 f8 e8 d8 h7 g7 f7 e7 d7"),
        parseUse(corner2x5, "h8 h7 h6 h5 h4 g8 g7 g6 g5 g4"),
    };
}();

// One table: its size, where it lies in a stage's block, the use that defines its digit
// order, and its mirror: digit k of an index's mirror is digit mirrorPlace[k] of the index.
struct TableShape {
    int squares;
    int entries;
    int offset;       // in int16 values from the start of a CoefficientBlock
    int definingUse;  // index into PATTERN_USES
    std::array<int, MAX_PATTERN_SQUARES> mirrorPlace;
};

namespace pattern_detail {

constexpr std::array<int, MAX_PATTERN_SQUARES> REVERSED8 = {7, 6, 5, 4, 3, 2, 1, 0};
constexpr std::array<int, MAX_PATTERN_SQUARES> REVERSED7 = {6, 5, 4, 3, 2, 1, 0};
constexpr std::array<int, MAX_PATTERN_SQUARES> REVERSED6 = {5, 4, 3, 2, 1, 0};
constexpr std::array<int, MAX_PATTERN_SQUARES> REVERSED5 = {4, 3, 2, 1, 0};
constexpr std::array<int, MAX_PATTERN_SQUARES> REVERSED4 = {3, 2, 1, 0};
constexpr std::array<int, MAX_PATTERN_SQUARES> EDGE_MIRROR = {7, 6, 5, 4, 3, 2, 1, 0, 9, 8};
constexpr std::array<int, MAX_PATTERN_SQUARES> TRANSPOSED = {0, 3, 6, 1, 4, 7, 2, 5, 8};
constexpr std::array<int, MAX_PATTERN_SQUARES> IDENTITY = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

constexpr std::array<TableShape, PATTERN_TABLE_COUNT> makeShapes() {
    // Defining uses: the column lines b, c, d for line2..line4, the first use otherwise.
    std::array<TableShape, PATTERN_TABLE_COUNT> shapes = {{
        {10, 0, 0, 0, EDGE_MIRROR},
        {8, 0, 0, 6, REVERSED8},
        {8, 0, 0, 10, REVERSED8},
        {8, 0, 0, 14, REVERSED8},
        {8, 0, 0, 16, REVERSED8},
        {7, 0, 0, 18, REVERSED7},
        {6, 0, 0, 22, REVERSED6},
        {5, 0, 0, 26, REVERSED5},
        {4, 0, 0, 30, REVERSED4},
        {9, 0, 0, 34, TRANSPOSED},
        {10, 0, 0, 38, IDENTITY},
    }};
    int offset = 0;
    for (TableShape& shape : shapes) {
        shape.entries = power3(shape.squares);
        shape.offset = offset;
        offset += shape.entries;
    }
    return shapes;
}

}  // namespace pattern_detail

constexpr std::array<TableShape, PATTERN_TABLE_COUNT> TABLE_SHAPES = pattern_detail::makeShapes();

// int16 values of one stage's eleven tables laid end to end.
constexpr int BLOCK_VALUES = TABLE_SHAPES[corner2x5].offset + TABLE_SHAPES[corner2x5].entries;
static_assert(BLOCK_VALUES == 167265);

constexpr int digitAt(int index, int place) {
    for (int k = 0; k < place; ++k) index /= DIGIT_BASE;
    return index % DIGIT_BASE;
}

constexpr int mirrorIndex(PatternTable table, int index) {
    const TableShape& shape = TABLE_SHAPES[table];
    int digits[MAX_PATTERN_SQUARES] = {};
    for (int k = 0; k < shape.squares; ++k, index /= DIGIT_BASE) digits[k] = index % DIGIT_BASE;
    int mirror = 0;
    for (int k = shape.squares - 1; k >= 0; --k) mirror = mirror * DIGIT_BASE + digits[shape.mirrorPlace[k]];
    return mirror;
}

// The entry that carries an index's value in the data file: the smaller of index and mirror.
constexpr int canonicalIndex(PatternTable table, int index) {
    const int mirror = mirrorIndex(table, index);
    return mirror < index ? mirror : index;
}

// Index of the same pattern content seen by the other side (digits 0 and 2 exchanged).
constexpr int swappedIndex(PatternTable table, int index) {
    return TABLE_SHAPES[table].entries - 1 - index;
}

// Entries carried in the data file: each pair of mirror entries once, each entry that is its
// own mirror once. The mirror is an involution on the places, so the entries that are their
// own mirror number 3^(its cycles).
constexpr int canonicalEntryCount(PatternTable table) {
    const TableShape& shape = TABLE_SHAPES[table];
    int cycles = 0;
    for (int k = 0; k < shape.squares; ++k) cycles += shape.mirrorPlace[k] >= k;
    return (shape.entries + power3(cycles)) / 2;
}

// Values one stored stage takes in the coefficient stream: base, parity, canonical entries.
constexpr int STAGE_TERMS = 2;
constexpr int STAGE_STREAM_VALUES = [] {
    int values = STAGE_TERMS;
    for (int t = 0; t < PATTERN_TABLE_COUNT; ++t) values += canonicalEntryCount(PatternTable(t));
    return values;
}();
static_assert(STAGE_STREAM_VALUES == 113879);

// Number of the 46 uses that contain each square, indexed by Square.
constexpr std::array<int, MAILBOX_SIZE> SQUARE_COVERAGE = [] {
    std::array<int, MAILBOX_SIZE> coverage{};
    for (const PatternUse& use : PATTERN_USES) {
        for (int k = 0; k < use.length; ++k) ++coverage[use.squares[k]];
    }
    return coverage;
}();

const char* tableName(PatternTable table);
