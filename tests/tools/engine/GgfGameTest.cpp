/*
 * Checks that game texts in GGF are read into a GgfGame, written back without loss, and refused
 * with a reason when malformed. Valid cases build a text by hand or with writeGgf, pass it to
 * readGgf and compare the resulting record with one made by gameOf from a plain move string.
 * Comparing records rather than texts lets different spellings of one game count as equal.
 * Malformed cases look for a telling part of the message and for the offset in front of it.
 */
#include <string>

#include "GgfGame.h"
#include "MoveText.h"
#include "NboardTestSupport.h"

namespace {

// Eight rows of eight cells in one run: 27 empty, two discs, 6 empty, two discs, 27 empty make 64.
// The last character is the side to move.
constexpr const char* START_BOARD =
    "BO[8 ---------------------------O*------*O--------------------------- *]";

// The body follows the board because readGgf refuses a board that comes after moves.
std::string game(const std::string& body) {
    return "(;GM[Othello]PC[NBoard]DT[2024-01-01 12:00:00 GMT]PB[Ann]PW[Bo]RE[?]TI[15:00]TY[8]" +
           std::string(START_BOARD) + body + ";)";
}

TEST(GgfGame, ReadsAGuiGameWithEvaluationsTimesAndSkippedProperties) {
    // The three moves cover a time with an empty evaluation, lower case with both values, and a
    // bare move. KM must be passed over without disturbing the record.
    const Parsed<GgfGame> g = readGgf(game("B[F5//1.23]W[d6/-0.5/2.1]B[C3]KM[0]"));
    ASSERT_TRUE(g) << g.error;
    EXPECT_EQ(g.value->record, gameOf("f5d6c3"));
    EXPECT_EQ(g.value->blackName, "Ann");
    EXPECT_EQ(g.value->whiteName, "Bo");
    EXPECT_EQ(g.value->result, "?");
}

TEST(GgfGame, WrittenGamesReadBackTheSame) {
    for (const char* moves : {GAME_WITH_TWO_PASSES, GAME_WITH_EARLY_PASS, "", "f5d6"}) {
        // An unescaped ']' in the name would end the property value early, and the backslash must
        // itself survive the escaping.
        GgfGame original{gameOf(moves), "Black ]\\ name", "White", "26-38"};
        const std::string text = writeGgf(original);
        const Parsed<GgfGame> back = readGgf(text);
        ASSERT_TRUE(back) << back.error << " in " << text;
        EXPECT_EQ(back.value->record, original.record) << moves;
        EXPECT_EQ(back.value->blackName, original.blackName);
        EXPECT_EQ(back.value->result, original.result);
    }
}

TEST(GgfGame, PassesMayBeWrittenOrLeftToTheColours) {
    const GameRecord expected = gameOf(GAME_WITH_EARLY_PASS);
    std::string withPass, withoutPass;
    GamePosition p = GamePosition::start();
    for (Square s : expected.moves()) {
        // The colour is taken before p.apply, while p still has the mover to play.
        const std::string entry =
            std::string(p.side() == BLACK ? "B[" : "W[") + protocolMoveName(s) + "]";
        withPass += entry;
        // Where the pass is dropped, two entries of one colour follow each other, and the reader
        // has to put the pass back from that.
        if (s != NO_MOVE) withoutPass += entry;
        p.apply(s);
    }
    for (const std::string& body : {withPass, withoutPass}) {
        const Parsed<GgfGame> g = readGgf(game(body));
        ASSERT_TRUE(g) << g.error;
        EXPECT_EQ(g.value->record, expected);
    }
}

TEST(GgfGame, AStartBoardWithWhiteToMove) {
    // A record can start from any position; this one has no moves, so the side to move must travel
    // in the board property alone.
    GameRecord middle(gameOf(GAME_WITH_EARLY_PASS).positionBefore(11));
    ASSERT_EQ(middle.start().side(), WHITE);
    const Parsed<GgfGame> g = readGgf(writeGgf({middle, "", "", ""}));
    ASSERT_TRUE(g) << g.error;
    EXPECT_EQ(g.value->record.start(), middle.start());
}

struct BadGame {
    std::string text;
    const char* error;
};

TEST(GgfGame, MalformedGamesSayWhy) {
    const std::string shortBoard = "(;GM[Othello]BO[8 ---- *];)";
    // The texts get past earlier checks to reach the one they test: a board of 64 empty cells has
    // the right length and so fails on its centre squares. F5 played twice fails as illegal
    // because the first move filled it.
    const BadGame cases[] = {
        {"", "expected '('"},
        {"(", "expected ';'"},
        {"(;GM[Othello]", "expected a property name"},
        {"(;GM[Othello", "unterminated value of GM"},
        {"(;GM[Othello]B[F5]\\", "expected a property name"},
        {"(;GM[Othello]B[F5];", "expected ')'"},
        {"(;GM[Othello];) x", "text after the end of the game"},
        {"(;GM[Chess];)", "not an Othello game"},
        {"(;GM[Othello]TY[10];)", "unsupported board size"},
        {"(;GM[Othello]TY[8a];)", "unsupported game type"},
        {shortBoard, "the board must be"},
        {"(;BO[8 " + std::string(64, '-') + " *];)", "centre squares"},
        {"(;BO[8 ---------------------------O*------*O--------------------------Q *];)",
         "bad board cell"},
        {"(;BO[8 ---------------------------O*------*O--------------------------- ?];)",
         "bad side to move"},
        {"(;B[F5]BO[8 ---------------------------O*------*O--------------------------- *];)",
         "a board after the moves"},
        {"(;" + std::string(START_BOARD) + START_BOARD + ";)", "a second board"},
        {"(;B[F5]B[D6];)", "move 2: black moves out of turn"},
        {"(;B[F5]W[F5];)", "move 2 (f5): illegal"},
        {"(;B[Z9];)", "move 1: not a move: 'Z9'"},
        {"(;B[PA];)", "move 1 (pass): illegal"},
        {"(;ABCDEFGHI[x];)", "property name too long"},
        {"(;gm[Othello];)", "expected a property name"},
        {"(;(;B[F5];);)", "expected a property name"},
    };
    for (const BadGame& c : cases) {
        const Parsed<GgfGame> g = readGgf(c.text);
        EXPECT_FALSE(g) << c.text;
        EXPECT_NE(g.error.find(c.error), std::string::npos) << c.text << ": " << g.error;
        // rfind with position 0 tests for a prefix: the message must begin with the offset.
        EXPECT_EQ(g.error.rfind("offset ", 0), 0u) << g.error;
    }
    // One byte over the limit. The text is all blanks, so the length must be reported, not the
    // missing '('.
    const Parsed<GgfGame> huge = readGgf(std::string(MAX_GGF_BYTES + 1, ' '));
    EXPECT_NE(huge.error.find("longer than"), std::string::npos);
}

}  // namespace
