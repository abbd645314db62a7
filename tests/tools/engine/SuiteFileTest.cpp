// Suite files as editors save them: a UTF-8 byte-order mark before the first line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SuiteFile.h"

namespace {

const std::string BOM = "\xEF\xBB\xBF";
const std::string SUITE =
    "--XXXXX--OOOXX-O-OOOXXOX-OXOXOXXOXXXOXXX--XOXOXX-XXXOOO--OOOOO-- X; G8:+18; H1:+12;\n"
    "\n"
    "-XXXXXX---XOOOO--XOXXOOX-OOOOOOOOOOOXXOOOOOXXOOX--XXOO----XXXXX- X\n";

bool sameEntry(const SuiteEntry& a, const SuiteEntry& b) {
    return a.line == b.line && a.position.side == b.position.side &&
           std::equal(std::begin(a.position.cells), std::end(a.position.cells),
                      std::begin(b.position.cells)) &&
           a.bestScore == b.bestScore && a.bestMoves == b.bestMoves;
}

TEST(SuiteFile, AByteOrderMarkAtTheStartIsSkipped) {
    const auto plain = readSuiteText(SUITE);
    const auto marked = readSuiteText(BOM + SUITE);
    ASSERT_TRUE(plain) << plain.error;
    ASSERT_TRUE(marked) << marked.error;
    ASSERT_EQ(plain.value->size(), 2u);
    ASSERT_EQ(marked.value->size(), plain.value->size());
    for (std::size_t i = 0; i < plain.value->size(); ++i)
        EXPECT_TRUE(sameEntry((*marked.value)[i], (*plain.value)[i])) << "entry " << i;
    EXPECT_EQ((*marked.value)[0].bestScore, 18);
    EXPECT_EQ((*marked.value)[1].line, 3);
    // Only the start of the text: a mark anywhere else is no part of a position.
    const auto inside = readSuiteText(SUITE + BOM + SUITE);
    ASSERT_FALSE(inside);
    EXPECT_EQ(inside.error.rfind("line 4: not a position", 0), 0u) << inside.error;
}

}  // namespace
