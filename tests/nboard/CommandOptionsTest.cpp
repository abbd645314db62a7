/*
 * Splits command words into options and operands with CommandOptions::parse and turns an option's
 * text into a number. Both tests walk a table of cases against the one OPTIONS list. The first
 * checks the split and its error text; the second needs its rows to parse and then judges what
 * number() returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandOptions.h"
#include "engine/GamePosition.h"

namespace {

// The flag says whether the option takes the following word as its value.
constexpr OptionSpec OPTIONS[] = {{"--depth", true}, {"--wld", false}};

TEST(CommandOptions, PositionsStartingWithDashesAreOperandsAndOtherDashWordsOptions) {
    const std::string board = GamePosition::start().text().substr(0, BOARD_SQUARES);
    // The start board opens with empty squares written as dashes; if it did not, the rows using it
    // would no longer test the clash with options.
    ASSERT_EQ(board.rfind("--", 0), 0u);
    const std::string lowerCase = "--xxoo" + board.substr(6);
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> operands;
        std::string error;
    } cases[] = {
        {{board, "X", "--depth", "3"}, {board, "X"}, ""},
        {{"--depth", "--wld", board + " O"}, {board + " O"}, ""},  // a value may look like one
        {{lowerCase, "--wld"}, {lowerCase}, ""},
        {{"--", "--xo"}, {"--", "--xo"}, ""},
        {{board, "--bogus"}, {}, "unknown option --bogus"},
        {{"--Depth", "3"}, {}, "unknown option --Depth"},
        {{"--depth"}, {}, "--depth wants a value"},
        {{"--depth", "3", "--depth", "4"}, {}, "--depth given twice"},
        {{"--wld", "--wld"}, {}, "--wld given twice"},
    };
    for (const auto& c : cases) {
        const Parsed<CommandOptions> parsed = CommandOptions::parse(c.words, OPTIONS);
        EXPECT_EQ(parsed.error, c.error) << c.words[0];
        // A refused row has no operands to compare, so its error text decides alone.
        if (parsed) {
            EXPECT_EQ(parsed.value->operands(), c.operands) << c.words[0];
        }
    }
}

TEST(CommandOptions, NumbersAreWholeTokensInRangeOrAbsentWithAFallback) {
    // With no fallback the option is required. 4294967297 is 2^32 + 1, which would shrink to 1 and
    // pass as in range if cut to 32 bits.
    const struct {
        std::vector<std::string> words;
        std::optional<long> fallback;
        std::optional<long> value;
        std::string error;
    } cases[] = {
        {{"--depth", "12"}, std::nullopt, 12, ""},
        {{"--depth", "+60"}, std::nullopt, 60, ""},
        {{}, 6, 6, ""},
        {{}, std::nullopt, std::nullopt, "--depth is required"},
        {{"--depth", "4294967297"},
         6,
         std::nullopt,
         "--depth wants a whole number from 1 to 60, not '4294967297'"},
        {{"--depth", "61"}, 6, std::nullopt, "--depth wants a whole number from 1 to 60, not '61'"},
        {{"--depth", "5junk"},
         6,
         std::nullopt,
         "--depth wants a whole number from 1 to 60, not '5junk'"},
        {{"--depth", ""}, 6, std::nullopt, "--depth wants a whole number from 1 to 60, not ''"},
    };
    for (const auto& c : cases) {
        const Parsed<CommandOptions> parsed = CommandOptions::parse(c.words, OPTIONS);
        ASSERT_TRUE(parsed) << parsed.error;
        // The fallback covers only an absent option: 61 with a fallback of 6 still gives an error
        // and no value.
        const Parsed<long> n = parsed.value->number("--depth", c.fallback, 1, 60);
        EXPECT_EQ(n.value, c.value) << c.error;
        EXPECT_EQ(n.error, c.error);
    }
}

}  // namespace
