// libFuzzer target over the engine tool's own text readers: whatever the bytes, each ends in
// a value or an error, and what it accepts holds together. The first byte picks the reader:
//   SUITE     an endgame suite file: every entry a position the engine takes, its best moves
//             the scored ones
//   OPENINGS  an openings file: every opening a game legal from its start
//   OPTIONS   a command's words against a set of options, and the numbers they give
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CommandOptions.h"
#include "EngineMatch.h"
#include "SuiteFile.h"
#include "engine/GamePosition.h"

namespace {

enum Mode : std::uint8_t { SUITE, OPENINGS, OPTIONS, MODES };

constexpr long LOW = -5, HIGH = 60;
constexpr OptionSpec KNOWN[] = {{"--depth", true}, {"--level", true}, {"--wld", false}};

void require(bool condition) {
    if (!condition) std::abort();
}

void suite(std::string_view text) {
    const Parsed<std::vector<SuiteEntry>> read = readSuiteText(text);
    require(read.value.has_value() != !read.error.empty());
    if (!read) return;
    for (const SuiteEntry& e : *read.value) {
        require(GamePosition::fromCells(e.position.cells, e.position.side).hasFilledCentre());
        require(e.bestScore.has_value() != e.bestMoves.empty());
        if (e.bestScore) require(*e.bestScore >= -64 && *e.bestScore <= 64);
    }
}

void openings(std::string_view text) {
    const Parsed<std::vector<GameRecord>> read = readOpeningLines(text);
    require(read.value.has_value() != !read.error.empty());
    if (!read) return;
    for (const GameRecord& game : *read.value) {
        GamePosition p = game.start();
        for (Square move : game.moves()) require(p.apply(move));
    }
}

void options(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    const Parsed<CommandOptions> parsed = CommandOptions::parse(words, KNOWN);
    require(parsed.value.has_value() != !parsed.error.empty());
    if (!parsed) return;
    for (const char* name : {"--depth", "--level"}) {
        const Parsed<long> n = parsed.value->number(name, 1, LOW, HIGH);
        if (n) require(*n.value >= LOW && *n.value <= HIGH);
    }
    for (const std::string& operand : parsed.value->operands()) {
        const Parsed<long> n = wholeNumber("operand", operand, LOW, HIGH);
        if (n) require(*n.value >= LOW && *n.value <= HIGH && !operand.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (static_cast<Mode>(data[0] % MODES)) {
        case SUITE: suite(text); break;
        case OPENINGS: openings(text); break;
        case OPTIONS: options(text); break;
        case MODES: break;
    }
    return 0;
}
