#include "SuiteFile.h"

#include <algorithm>

#include "MoveText.h"
#include "engine/Notation.h"

namespace {

constexpr int CENTRE_CELLS[] = {27, 28, 35, 36};  // d4, e4, d5, e5 as cells a1..h8
constexpr int MAX_SCORE_DISCS = 64;
constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// "MOVE:SCORE" items after the position, separated by ';', best first.
std::string readSuiteScores(std::string_view items, SuiteEntry& e) {
    while (!items.empty()) {
        const std::size_t end = std::min(items.find(';'), items.size());
        const std::string_view item = trim(items.substr(0, end));
        items.remove_prefix(std::min(end + 1, items.size()));
        if (item.empty()) continue;
        const std::size_t colon = item.find(':');
        const auto square = colon == std::string_view::npos
                                ? std::nullopt
                                : notation::parseSquareName(trim(item.substr(0, colon)));
        const auto score =
            colon == std::string_view::npos
                ? std::nullopt
                : parseInteger(trim(item.substr(colon + 1)), -MAX_SCORE_DISCS, MAX_SCORE_DISCS);
        if (!square || !score) return "not a move and its score: '" + printable(item) + "'";
        if (!e.bestScore) e.bestScore = *score;
        if (*score == *e.bestScore) e.bestMoves.push_back(*square);
    }
    return {};
}

}  // namespace

std::optional<Position> parsePosition(std::string_view text) {
    const auto read = notation::parsePosition(text);
    if (!read) return std::nullopt;
    Position p{};
    std::copy(read->cells.begin(), read->cells.end(), p.cells);
    p.side = read->side;
    // Every game keeps its centre filled; the engine's per-ply tables count on at least the
    // four discs of the start (ply = discs - 4), so nothing else reaches the board.
    for (int centre : CENTRE_CELLS) {
        if (p.cells[centre] == EMPTY) return std::nullopt;
    }
    return p;
}

Parsed<SuiteEntry> readSuiteLine(std::string_view line) {
    const std::size_t semicolon = std::min(line.find(';'), line.size());
    const auto position = parsePosition(line.substr(0, semicolon));
    if (!position)
        return Parsed<SuiteEntry>::failure(std::string("not a position (") + POSITION_FORMAT + ")");
    // The line number stays 0 here; readSuiteText, which counts the lines, fills it in.
    SuiteEntry e{0, *position, std::nullopt, {}};
    if (semicolon < line.size()) {
        const std::string error = readSuiteScores(line.substr(semicolon + 1), e);
        if (!error.empty()) return Parsed<SuiteEntry>::failure(error);
    }
    return {std::move(e), {}};
}

Parsed<std::vector<SuiteEntry>> readSuiteText(std::string_view text) {
    using Result = Parsed<std::vector<SuiteEntry>>;
    // Some editors start a UTF-8 text with a byte-order mark; it is no part of the first line.
    if (text.starts_with(UTF8_BYTE_ORDER_MARK)) text.remove_prefix(UTF8_BYTE_ORDER_MARK.size());
    std::vector<SuiteEntry> suite;
    std::size_t at = 0;
    for (int number = 1; at < text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = trim(text.substr(at, end - at));
        at = end + 1;
        if (line.empty()) continue;
        Parsed<SuiteEntry> entry = readSuiteLine(line);
        if (!entry) return Result::failure("line " + std::to_string(number) + ": " + entry.error);
        entry.value->line = number;
        suite.push_back(std::move(*entry.value));
    }
    return {std::move(suite), {}};
}
