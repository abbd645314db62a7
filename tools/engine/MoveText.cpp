/*
 * Turns squares, passes and integers into text and back, and holds the small string helpers the
 * parsers share. The parsers return nullopt for anything but a complete match and leave the error
 * message to the caller. They do not trim, so callers pass a token already freed of blanks by trim
 * or splitWord.
 */
#include "MoveText.h"

#include <array>
#include <cctype>
#include <charconv>

namespace {

constexpr int BOARD_SIDE = 8;
constexpr std::array<std::string_view, 3> PASS_WORDS = {"pa", "pass", "--"};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Only `a` is lowered, so `b` must already be in lower case, as PASS_WORDS is.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

}  // namespace

std::string squareName(Square s) {
    if (!isPlayable(s)) return "pass";
    return {static_cast<char>('a' + squareColumn(s)), static_cast<char>('1' + squareRow(s))};
}

std::string protocolMoveName(Square s) {
    if (!isPlayable(s)) return "PA";
    return {static_cast<char>('A' + squareColumn(s)), static_cast<char>('1' + squareRow(s))};
}

std::optional<Square> parseSquareName(std::string_view text) {
    if (text.size() != 2) return std::nullopt;
    // Offsets from 'a' and '1' give zero-based coordinates: "F5" becomes x = 5, y = 4. Characters
    // below those marks come out negative, hence the checks against 0.
    const int x = std::tolower(static_cast<unsigned char>(text[0])) - 'a';
    const int y = text[1] - '1';
    if (x < 0 || x >= BOARD_SIDE || y < 0 || y >= BOARD_SIDE) return std::nullopt;
    return toSquare(x, y);
}

std::optional<MoveToken> parseMoveToken(std::string_view text) {
    for (std::string_view word : PASS_WORDS) {
        if (equalsIgnoringCase(text, word)) return MoveToken{NO_MOVE};
    }
    if (const auto s = parseSquareName(text)) return MoveToken{*s};
    return std::nullopt;
}

std::optional<long> parseInteger(std::string_view text, long low, long high) {
    // One sign at most: from_chars takes a '-' of its own, so "+-5" must not reach it.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // `ptr != end` refuses trailing text such as "12x", and ec reports a number too large for
    // long. A lone "+" is empty by now and fails too.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::string printable(std::string_view text, std::size_t limit) {
    std::string out;
    for (char c : text) {
        // Tested before appending, so a text of exactly `limit` characters gets no dots.
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        out += (c >= ' ' && c <= '~') ? c : '?';
    }
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// "set depth 6" splits into "set" and "depth 6", which can be split again. Blank input gives two
// empty views.
std::pair<std::string_view, std::string_view> splitWord(std::string_view text) {
    text = trim(text);
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end])) ++end;
    return {text.substr(0, end), trim(text.substr(end))};
}
