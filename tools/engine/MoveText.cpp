/*
 * Small text helpers without state, which the game readers and the command parser build on. The
 * functions that return views point into the caller's text, so that text must outlive them.
 */
#include "MoveText.h"

#include <cctype>
#include <charconv>

#include "engine/Notation.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string protocolMoveName(Square s) {
    std::string name = notation::squareName(s, notation::PassSpelling::PA);
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::optional<long> parseInteger(std::string_view text, long low, long high) {
    // One sign at most: from_chars takes a '-' of its own, so "+-5" must not reach it.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The end test refuses "12x", where parsing stops at the x; ec catches text with no number and
    // values too large for a long.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::string printable(std::string_view text, std::size_t limit) {
    std::string out;
    for (char c : text) {
        // The dots come on top of the limit, so a cut text is up to limit + 3 characters long.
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

// "set  depth 5" gives "set" and "depth 5"; blank text gives two empty views.
std::pair<std::string_view, std::string_view> splitWord(std::string_view text) {
    text = trim(text);
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end])) ++end;
    return {text.substr(0, end), trim(text.substr(end))};
}
