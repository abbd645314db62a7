// A command's words checked against the options it takes: "--name VALUE" options, flags, and
// the operands left over. Every number on the command line is read here, as a whole token
// within its range, so that "4294967297", "abc" or "5junk" are refused rather than wrapped,
// taken as zero or cut short.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "GameRecord.h"

struct OptionSpec {
    std::string_view name;  // "--depth"
    bool takesValue;
};

// A time budget in seconds, where a command takes one.
constexpr OptionSpec TIME_OPTION = {"--time", true};
constexpr double MIN_BUDGET_SECONDS = 0.001;
constexpr double MAX_BUDGET_SECONDS = 24 * 3600;

// The number of searching threads, where a command takes one: from 1 to MAX_SEARCH_THREADS,
// every core by default.
constexpr OptionSpec THREADS_OPTION = {"--threads", true};
int defaultThreadCount();

class CommandOptions {
  public:
    // Unknown options, a missing value and an option given twice are errors. A word is an
    // option when it starts with "--" and holds more than cell marks, since most positions
    // also start with "--".
    static Parsed<CommandOptions> parse(const std::vector<std::string>& words,
                                        std::span<const OptionSpec> known);

    const std::vector<std::string>& operands() const { return operands_; }
    bool flag(std::string_view name) const;
    std::optional<std::string> value(std::string_view name) const;
    // The option as a whole number within [low, high]; `fallback` when absent, an error when
    // absent without one.
    Parsed<long> number(std::string_view name, std::optional<long> fallback, long low,
                        long high) const;

    // The option as a time in seconds, a decimal number from MIN_BUDGET_SECONDS to
    // MAX_BUDGET_SECONDS; nullopt when absent.
    Parsed<std::optional<double>> seconds(std::string_view name) const;

    // --threads as a count of searching threads, defaultThreadCount() when absent.
    Parsed<long> threads() const;

  private:
    std::vector<std::pair<std::string, std::string>> given_;  // name and value ("" for flags)
    std::vector<std::string> operands_;
};

// `text` as a whole number within [low, high]; the error names `what` and the range.
Parsed<long> wholeNumber(std::string_view what, std::string_view text, long low, long high);
