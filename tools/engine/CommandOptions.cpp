/*
 * Sorts a command's words into options and operands, then converts option values on demand. parse
 * checks only names, repeats and missing values, and stores values as text; number, seconds and
 * threads check the text when a command asks for it. Each failure travels back as a Parsed error
 * for the caller to print, so nothing here writes output or exits.
 */
#include "CommandOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>

#include "MoveText.h"
#include "ai/SearchPool.h"
#include "engine/Notation.h"

namespace {

constexpr std::string_view OPTION_PREFIX = "--";

// A bare "--" is an operand, and so is a word with a blank in it, such as a board and its side
// quoted together.
bool isOptionWord(std::string_view word) {
    const auto notCellMark = [](char c) { return !notation::parseCellMark(c); };
    return word.size() > OPTION_PREFIX.size() && word.starts_with(OPTION_PREFIX) &&
           std::any_of(word.begin(), word.end(), notCellMark) &&
           word.find_first_of(" \t") == std::string_view::npos;
}

}  // namespace

Parsed<CommandOptions> CommandOptions::parse(const std::vector<std::string>& words,
                                             std::span<const OptionSpec> known) {
    using Result = Parsed<CommandOptions>;
    CommandOptions options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!isOptionWord(word)) {
            options.operands_.push_back(word);
            continue;
        }
        const auto option = std::find_if(known.begin(), known.end(),
                                         [&](const OptionSpec& s) { return s.name == word; });
        if (option == known.end()) return Result::failure("unknown option " + printable(word));
        // value() searches what has been stored so far, so the second occurrence is caught before
        // it is added.
        if (options.value(word)) return Result::failure(word + " given twice");
        if (!option->takesValue) {
            options.given_.emplace_back(word, "");
        } else if (i + 1 < words.size()) {
            // The next word is taken whatever it looks like, so a value may itself begin with
            // "--"; ++i keeps the loop from reading it again.
            options.given_.emplace_back(word, words[++i]);
        } else {
            return Result::failure(word + " wants a value");
        }
    }
    return {std::move(options), {}};
}

bool CommandOptions::flag(std::string_view name) const {
    return value(name).has_value();
}

std::optional<std::string> CommandOptions::value(std::string_view name) const {
    for (const auto& [given, value] : given_) {
        if (given == name) return value;
    }
    return std::nullopt;
}

Parsed<long> CommandOptions::number(std::string_view name, std::optional<long> fallback, long low,
                                    long high) const {
    const auto text = value(name);
    if (text) return wholeNumber(name, *text, low, high);
    // The fallback is returned as it is, without a check against low and high.
    if (fallback) return {fallback, {}};
    return Parsed<long>::failure(std::string(name) + " is required");
}

int defaultThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();  // 0 when unknown
    return static_cast<int>(std::clamp<unsigned>(cores, 1, MAX_SEARCH_THREADS));
}

Parsed<long> CommandOptions::threads() const {
    return number(THREADS_OPTION.name, defaultThreadCount(), 1, MAX_SEARCH_THREADS);
}

Parsed<long> wholeNumber(std::string_view what, std::string_view text, long low, long high) {
    if (const auto n = parseInteger(text, low, high)) return {n, {}};
    return Parsed<long>::failure(std::string(what) + " wants a whole number from " +
                                 std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                                 printable(text) + "'");
}

Parsed<std::optional<double>> CommandOptions::seconds(std::string_view name) const {
    using Result = Parsed<std::optional<double>>;
    const auto text = value(name);
    // Absence is a success that holds an empty optional, so callers test the Parsed first and the
    // optional inside it second.
    if (!text) return {std::optional<double>(), {}};
    double v = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, v);
    // from_chars stops at the first character it can't use, so ptr != end refuses "5junk". It also
    // accepts "inf" and "nan", and a NaN would pass both range comparisons, hence isfinite.
    if (text->empty() || ec != std::errc() || ptr != end || !std::isfinite(v) ||
        v < MIN_BUDGET_SECONDS || v > MAX_BUDGET_SECONDS) {
        // std::to_string gives "0.001000" for the lower bound; five characters of it leave
        // "0.001".
        return Result::failure(std::string(name) + " wants seconds from " +
                               std::to_string(MIN_BUDGET_SECONDS).substr(0, 5) + " to " +
                               std::to_string(static_cast<long>(MAX_BUDGET_SECONDS)) + ", not '" +
                               printable(*text) + "'");
    }
    return {std::optional<double>(v), {}};
}
