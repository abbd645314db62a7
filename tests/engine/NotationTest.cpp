/*
 * Checks the text forms of squares, passes, cells and whole positions in both directions. Reading
 * accepts several spellings and answers unreadable text with an empty optional, while writing
 * gives one fixed form. Most tests walk a table of cases, and the position tests feed what was
 * written back into the reader. They share only the start cells, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/Notation.h"

namespace {

using namespace notation;

constexpr std::string_view START_CELLS =
    "---------------------------OX------XO---------------------------";

TEST(Notation, EverySquareNameRoundTrips) {
    int named = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Square s = toSquare(x, y);
            const std::string name = squareName(s);
            // Column 3 and row 2 give 'a' + 3 and '1' + 2, which is "d3".
            const std::string expected{static_cast<char>('a' + x), static_cast<char>('1' + y)};
            ASSERT_EQ(name, expected);
            EXPECT_EQ(parseSquareName(name), s) << name;
            EXPECT_EQ(parseMove(name), s) << name;
            const std::string upper{static_cast<char>('A' + x), name[1]};
            EXPECT_EQ(parseSquareName(upper), s) << upper;
            ++named;
        }
    }
    // Shows that the loops really covered all 64 squares.
    EXPECT_EQ(named, BOARD_SQUARES);
}

TEST(Notation, APassIsWrittenAsEachOutputChoosesAndReadInEveryForm) {
    struct Case {
        PassSpelling spelling;
        std::string_view written;
    };
    const Case cases[] = {
        {PassSpelling::WORD, "pass"},
        {PassSpelling::DASHES, "--"},
        {PassSpelling::PA, "pa"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(squareName(NO_MOVE, c.spelling), c.written);
        // A pass is an optional holding NO_MOVE, not an empty one, which would mean unreadable
        // text.
        EXPECT_EQ(parseMove(c.written), NO_MOVE) << c.written;
        EXPECT_EQ(squareName(toSquare(5, 4), c.spelling), "f5") << "a square is spelt one way";
    }
    EXPECT_EQ(squareName(NO_MOVE), PASS);
    for (std::string_view word : {"PASS", "Pass", "PA", "pA"}) EXPECT_EQ(parseMove(word), NO_MOVE);
    // Only parseMove knows passes; the square reader gives nothing for them.
    EXPECT_EQ(parseSquareName("pass"), std::nullopt) << "a pass is no square";
}

TEST(Notation, BadSquaresAndMovesAreRefused) {
    // The letters i and ` lie just outside a to h, and 0 and 9 just outside 1 to 8. The dashes and
    // "passes" are near misses of pass spellings, and a space on either side is refused too.
    for (std::string_view text : {"", "f", "f55", "i1", "a0", "a9", "`1", "5f", " f5", "-", "p",
                                  "passes", "---", "f5 "}) {
        EXPECT_EQ(parseSquareName(text), std::nullopt) << "'" << text << "'";
        EXPECT_EQ(parseMove(text), std::nullopt) << "'" << text << "'";
    }
}

TEST(Notation, EveryCellMarkIsRead) {
    struct Case {
        char mark;
        std::optional<Color> cell;
    };
    // The digit 0 is refused although the letter O in either case is white.
    const Case cases[] = {{'X', BLACK}, {'x', BLACK}, {'*', BLACK}, {'O', WHITE},
                          {'o', WHITE}, {'-', EMPTY}, {'.', EMPTY}, {'0', std::nullopt},
                          {'#', std::nullopt}, {' ', std::nullopt}, {'b', std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(parseCellMark(c.mark), c.cell) << c.mark;
    for (Color c : {BLACK, WHITE, EMPTY}) EXPECT_EQ(parseCellMark(cellMark(c)), c);
}

TEST(Notation, PositionsRoundTripThroughText) {
    const std::string start = std::string(START_CELLS) + " X";
    // Three groups of eight marks, eight dots and 32 dashes make 64 cells. The white space between
    // them is skipped, and the dots and dashes come back as 40 dashes.
    const std::string wide = "XOXOXOXO oxoxoxox ********\t........\n" + std::string(32, '-') + " o";
    const std::string endgame =
        "--XXXXX--OOOXX-O-OOOXXOX-OXOXOXXOXXXOXXX--XOXOXX-XXXOOO--OOOOO-- O";
    struct Case {
        std::string text;
        std::string written;  // as positionText gives it back
    };
    const Case cases[] = {
        {start, start},
        {std::string(START_CELLS) + "X", start},
        {"  " + start + "  \n", start},
        {wide, "XOXOXOXOOXOXOXOXXXXXXXXX" + std::string(40, '-') + " O"},
        {endgame, endgame},
    };
    for (const Case& c : cases) {
        const auto p = parsePosition(c.text);
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(positionText(p->cells.data(), p->side), c.written);
        // The written form must read back as the same position, so writing loses neither a cell
        // nor the side.
        EXPECT_EQ(parsePosition(c.written), p) << c.written;
        // parseCells takes the 64 cells alone, so the side is cut off first.
        const auto cells = parseCells(c.written.substr(0, BOARD_SQUARES));
        ASSERT_TRUE(cells);
        EXPECT_EQ(*cells, p->cells);
        EXPECT_EQ(cellsText(cells->data()), c.written.substr(0, BOARD_SQUARES));
    }
}

TEST(Notation, APositionIsReadFromTheFrontOfALongerText) {
    const std::string first = std::string(START_CELLS) + " X";
    std::size_t used = 0;
    const auto p = readPosition(first + "  f5d6", used);
    ASSERT_TRUE(p);
    // 64 cells, a space and the side make 66 characters. The spaces before the moves are not
    // counted as used.
    EXPECT_EQ(used, first.size());
    EXPECT_EQ(p->side, BLACK);
    // Index 27 is row 3 times 8 plus column 3.
    EXPECT_EQ(p->cells[27], WHITE);  // d4
    EXPECT_EQ(p->cells[28], BLACK);  // e4
}

TEST(Notation, BadPositionsAreRefused) {
    const std::string cells(START_CELLS);
    struct Case {
        std::string text;
        const char* why;
        bool frontIsOne;  // a position at its front, with more text after it
    };
    const Case cases[] = {
        {"", "nothing", false},
        {cells, "no side", false},
        {cells + " -", "an empty side", false},
        {cells + " Z", "not a side", false},
        {cells.substr(1) + " X", "63 cells", false},
        {cells + "- X", "65 cells", false},
        {cells + " X X", "text after the side", true},
        {cells + " X f5", "moves after the side", true},
        {"#" + cells.substr(1) + " X", "not a cell", false},
    };
    for (const Case& c : cases) {
        std::size_t used = 0;
        // parsePosition wants the whole text to be one position, while readPosition is content
        // with one at the front. The two differ only in the cases with text after the side.
        EXPECT_EQ(parsePosition(c.text), std::nullopt) << c.why;
        EXPECT_EQ(readPosition(c.text, used).has_value(), c.frontIsOne) << c.why;
    }
    // One cell short, one too many, a side after the cells and an unknown mark: parseCells takes
    // exactly 64 cells and nothing else here.
    for (const std::string& text : {cells.substr(1), cells + "-", cells + " X", "#" + cells.substr(1)})
        EXPECT_EQ(parseCells(text), std::nullopt) << text;
}

}  // namespace
