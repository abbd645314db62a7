/*
 * Converts squares, passes and whole positions to text and back. The position parsers share
 * readMarks, which gathers cell marks across blanks and reports how far it read; readPosition
 * leaves whatever follows to its caller, while parsePosition and parseCells accept only blanks
 * there. Malformed input comes back as nullopt.
 */
#include "engine/Notation.h"

namespace notation {

namespace {

constexpr int BOARD_SIDE = 8;
constexpr std::array<std::string_view, 3> PASS_WORDS = {PASS, "pa", "--"};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is lowered, so `lowerWord` must already be in lower case, as the entries of
// PASS_WORDS are.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lower(text[i]) != lowerWord[i]) return false;
    }
    return true;
}

// Reads up to `count` marks from the front of `text`, skipping blanks; `used` is the length
// read. Stops at the first character that is neither.
std::size_t readMarks(std::string_view text, Color* marks, std::size_t count, std::size_t& used) {
    std::size_t taken = 0, at = 0;
    // The loop ends right after the last mark wanted, so blanks behind it are not counted in
    // `used`.
    while (at < text.size() && taken < count) {
        if (!isBlank(text[at])) {
            const auto mark = parseCellMark(text[at]);
            if (!mark) break;
            marks[taken++] = *mark;
        }
        ++at;
    }
    used = at;
    return taken;
}

bool onlyBlanks(std::string_view text) {
    for (char c : text) {
        if (!isBlank(c)) return false;
    }
    return true;
}

}  // namespace

std::string squareName(Square s, PassSpelling pass) {
    if (!isPlayable(s)) {
        switch (pass) {
            case PassSpelling::WORD:
                return std::string(PASS);
            case PassSpelling::DASHES:
                return "--";
            case PassSpelling::PA:
                return "pa";
        }
    }
    // Square 56 has column 56 % 10 - 1 = 5 and row 56 / 10 - 1 = 4, which gives "f5".
    return {static_cast<char>('a' + squareColumn(s)), static_cast<char>('1' + squareRow(s))};
}

std::optional<Square> parseSquareName(std::string_view text) {
    if (text.size() != 2) return std::nullopt;
    // A character below 'a' or '1' gives a negative number, so the range check below also catches
    // letters and digits in the wrong place.
    const int x = lower(text[0]) - 'a';
    const int y = text[1] - '1';
    if (x < 0 || x >= BOARD_SIDE || y < 0 || y >= BOARD_SIDE) return std::nullopt;
    return toSquare(x, y);
}

std::optional<Square> parseMove(std::string_view text) {
    // Trying the pass words first hides no square: "pa" and "--" have no row digit in second
    // place.
    for (std::string_view word : PASS_WORDS) {
        if (equalsIgnoringCase(text, word)) return NO_MOVE;
    }
    return parseSquareName(text);
}

char cellMark(Color c) {
    return c == BLACK ? BLACK_MARK : c == WHITE ? WHITE_MARK : EMPTY_MARK;
}

std::optional<Color> parseCellMark(char c) {
    if (c == BLACK_MARK || c == 'x' || c == '*') return BLACK;
    if (c == WHITE_MARK || c == 'o') return WHITE;
    if (c == EMPTY_MARK || c == '.') return EMPTY;
    return std::nullopt;
}

std::string cellsText(const Color cells[BOARD_SQUARES]) {
    std::string text;
    for (int i = 0; i < BOARD_SQUARES; ++i) text += cellMark(cells[i]);
    return text;
}

std::string positionText(const Color cells[BOARD_SQUARES], Color side) {
    return cellsText(cells) + ' ' + cellMark(side == WHITE ? WHITE : BLACK);
}

std::optional<PositionText> readPosition(std::string_view text, std::size_t& used) {
    // One place more than the board, for the side to move's mark.
    Color marks[BOARD_SQUARES + 1];
    std::size_t read = 0;
    if (readMarks(text, marks, BOARD_SQUARES + 1, read) != BOARD_SQUARES + 1) return std::nullopt;
    // An empty mark is a valid cell but cannot name a side.
    if (marks[BOARD_SQUARES] == EMPTY) return std::nullopt;
    PositionText p{};
    for (int i = 0; i < BOARD_SQUARES; ++i) p.cells[i] = marks[i];
    p.side = marks[BOARD_SQUARES];
    used = read;
    return p;
}

std::optional<PositionText> parsePosition(std::string_view text) {
    std::size_t used = 0;
    auto p = readPosition(text, used);
    if (!p || !onlyBlanks(text.substr(used))) return std::nullopt;
    return p;
}

std::optional<Cells> parseCells(std::string_view text) {
    Cells cells{};
    std::size_t used = 0;
    if (readMarks(text, cells.data(), BOARD_SQUARES, used) != BOARD_SQUARES) return std::nullopt;
    // A 65th mark is left over here and fails the test, so a position that also names its side is
    // refused.
    if (!onlyBlanks(text.substr(used))) return std::nullopt;
    return cells;
}

}  // namespace notation
