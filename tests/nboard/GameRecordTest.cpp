/*
 * Reads games from text in several forms and compares the result with records built from known
 * move lists. The MoveList tests give readMoveList bare moves from the start position; the
 * GameText tests give readGameText a position with moves, a run of positions, or a bracketed game
 * record. Refused input is checked through a fragment of its error message.
 */
#include <string>
#include <vector>

#include "GameText.h"
#include "MoveText.h"
#include "engine/Notation.h"
#include "NboardTestSupport.h"

namespace {

TEST(MoveList, WrittenPassesEqualUnwrittenOnesAndSeparatorsDoNotMatter) {
    const GameRecord written = gameOf(GAME_WITH_TWO_PASSES);
    std::string unwritten = GAME_WITH_TWO_PASSES;
    // Square names use only the letters a to h, so "pa" can match nothing but a written pass.
    for (std::size_t at; (at = unwritten.find("pa")) != std::string::npos;) unwritten.erase(at, 2);
    const Parsed<GameRecord> implied = readMoveList(unwritten, GamePosition::start());
    ASSERT_TRUE(implied) << implied.error;
    EXPECT_EQ(*implied.value, written);
    const Parsed<GameRecord> spaced = readMoveList("F5, d6 ;C3\tpass", GamePosition::start());
    EXPECT_FALSE(spaced);  // a pass while moves are possible
    const Parsed<GameRecord> upper = readMoveList("F5 D6 C3", GamePosition::start());
    ASSERT_TRUE(upper) << upper.error;
    EXPECT_EQ(*upper.value, gameOf("f5d6c3"));
}

// The error is a fragment to be found in the message, not the whole of it.
struct BadList {
    const char* text;
    const char* error;
};

TEST(MoveList, BadListsSayWhereAndWhy) {
    // Offsets count characters from 0 and moves count from 1: in "f5d6z9" two good moves fill
    // offsets 0 to 3, so the fault is at 4. The unprintable byte is shown as '?'.
    const BadList cases[] = {
        {"f5d6z9", "offset 4: not a move"},
        {"f5f5", "move 2 (f5): illegal"},
        {"a1", "move 1 (a1): illegal"},
        {"pa", "move 1 (pass): a pass while a move is possible"},
        {"f5d6c3x", "offset 6: not a move"},
        {"f5\xff", "offset 2: not a move: '?'"},
    };
    for (const BadList& c : cases) {
        const Parsed<GameRecord> r = readMoveList(c.text, GamePosition::start());
        EXPECT_FALSE(r) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << ": " << r.error;
    }
    // The game is already complete, so even a pass is one entry too many.
    std::string afterEnd = GAME_WITH_TWO_PASSES;
    afterEnd += "pa";
    const Parsed<GameRecord> r = readMoveList(afterEnd, GamePosition::start());
    EXPECT_NE(r.error.find("after the end of the game"), std::string::npos) << r.error;
}

TEST(GameText, PositionThenMovesStartsFromThePosition) {
    const GameRecord game = gameOf(GAME_WITH_EARLY_PASS);
    // This is the position after entries 0 to 19, so the remaining moves start at index 20. The
    // game's one pass comes earlier, which leaves only real squares to write out.
    const GamePosition middle = game.positionBefore(20);
    std::string rest;
    for (std::size_t i = 20; i < game.moves().size(); ++i)
        rest += notation::squareName(game.moves()[i]);
    const Parsed<GameRecord> r = readGameText(middle.text() + "\n" + rest);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value->start(), middle);
    EXPECT_EQ(r.value->current(), game.current());
}

TEST(GameText, SuccessivePositionsGiveTheMovesAndPassesBetweenThem) {
    const GameRecord game = gameOf(GAME_WITH_EARLY_PASS);
    std::string text;
    // Thirteen positions, 0 to 12, have twelve moves between them.
    for (std::size_t i = 0; i <= 12; ++i) text += game.positionBefore(i).text() + "\n";
    const Parsed<GameRecord> r = readGameText(text);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.value->moves(),
              std::vector<Square>(game.moves().begin(), game.moves().begin() + 12));
    // The pass is the ninth entry, index 8; no disc changes there, only the side to move.
    EXPECT_EQ(r.value->moves()[8], NO_MOVE);

    // Positions 0 and 2 are two moves apart, so no single move links them. The message counts
    // positions in the text from 1.
    std::string skipped = game.positionBefore(0).text() + "\n" + game.positionBefore(2).text();
    const Parsed<GameRecord> bad = readGameText(skipped);
    EXPECT_NE(bad.error.find("position 2 does not follow"), std::string::npos) << bad.error;
}

TEST(GameText, FormsAreToldApartAndBadOnesRefused) {
    EXPECT_EQ(readGameText("f5d6c3").value->moves().size(), 3u);
    EXPECT_EQ(readGameText("(;GM[Othello]B[F5]W[D6];)").value->moves().size(), 2u);
    // Kept in a named string because the table stores only a pointer to its characters.
    const std::string emptyBoard = std::string(64, '-') + " X";
    const BadList cases[] = {
        {"", "no game"},
        {"   \n", "no game"},
        {"(;GM[Othello]B[A1];)", "illegal"},
        {emptyBoard.c_str(), "centre squares"},
        {"hello", "not a move"},
    };
    for (const BadList& c : cases) {
        const Parsed<GameRecord> r = readGameText(c.text);
        EXPECT_FALSE(r) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << ": " << r.error;
    }
    EXPECT_FALSE(readGameText(std::string(MAX_GAME_TEXT_BYTES + 1, ' ')));
}

}  // namespace
