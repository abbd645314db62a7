// The board as text, in one place for the tools and the tests: square names ("f5"), a pass,
// and positions as 64 cell marks a1..h8 row by row followed by the side to move.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Types.h"

namespace notation {

constexpr char BLACK_MARK = 'X', WHITE_MARK = 'O', EMPTY_MARK = '-';
constexpr std::string_view PASS = "pass";

// Files and peers that read our output have each learnt one way of writing a pass; an output
// keeps its own by naming it here.
enum class PassSpelling {
    WORD,    // "pass"
    DASHES,  // "--", in the training tools' move texts
    PA,      // "pa", the protocol's pass before upper-casing
};

// "f5"; any square off the board (NO_MOVE) is a pass, written as `pass` says.
std::string squareName(Square s, PassSpelling pass = PassSpelling::WORD);
// A column letter and a row digit, either case ("f5", "F5"); nullopt otherwise.
std::optional<Square> parseSquareName(std::string_view text);
// A square, or NO_MOVE for a pass written "pass", "pa" or "--" in any case; nullopt otherwise.
std::optional<Square> parseMove(std::string_view text);

char cellMark(Color c);  // BLACK_MARK, WHITE_MARK or EMPTY_MARK
// 'X', 'x' and '*' are black, 'O' and 'o' white, '-' and '.' empty; nullopt otherwise.
std::optional<Color> parseCellMark(char c);

using Cells = std::array<Color, BOARD_SQUARES>;  // a1..h8 row by row: BLACK, WHITE or EMPTY

struct PositionText {
    Cells cells;
    Color side;  // BLACK or WHITE
    friend bool operator==(const PositionText&, const PositionText&) = default;
};

// 64 marks a1..h8 with nothing between them.
std::string cellsText(const Color cells[BOARD_SQUARES]);
// The cells, a space and the side to move's mark.
std::string positionText(const Color cells[BOARD_SQUARES], Color side);

// A position at the front of `text`: 64 cell marks then a black or white mark, blanks between
// any two of them skipped. `used` is the length read, up to and with the side's mark.
std::optional<PositionText> readPosition(std::string_view text, std::size_t& used);
// The whole text is one position, blanks anywhere.
std::optional<PositionText> parsePosition(std::string_view text);
// The whole text is 64 cell marks, blanks anywhere, and no side.
std::optional<Cells> parseCells(std::string_view text);

}  // namespace notation
