/*
 * Checks the small text readers beneath the protocol code: command lines from a GUI, replies from
 * another engine, program command lines, bounded input lines and whole numbers. Most tests walk a
 * table that pairs an input with its complete result, so a field that should keep its default is
 * checked too. Failure is reported as a value: an INVALID verb, a BAD_MOVE kind, an empty result
 * or a line status. The limits are tested on or just beyond their edges.
 */
#include <sstream>
#include <string>
#include <vector>

#include "BoundedLine.h"
#include "CommandLine.h"
#include "MoveText.h"
#include "NboardCommand.h"
#include "NboardTestSupport.h"
#include "PeerReply.h"

namespace {

// number is 0 and move is NO_MOVE where the verb carries none. A pass is NO_MOVE as well, so only
// the verb tells "move PA" from a line without a move.
struct CommandCase {
    const char* line;
    NboardVerb verb;
    long number;
    Square move;
};

TEST(NboardCommand, ReadsEveryVerb) {
    // toSquare counts column and row from 0, so F5 is (5, 4). An evaluation and time after the
    // move are dropped, extra blanks and a trailing '\r' are ignored, and a hint count may exceed
    // any number of moves.
    const CommandCase cases[] = {
        {"nboard 2", NboardVerb::NBOARD, 2, NO_MOVE},
        {"set depth 18", NboardVerb::SET_DEPTH, 18, NO_MOVE},
        {"  set   depth   1  \r", NboardVerb::SET_DEPTH, 1, NO_MOVE},
        {"set contempt -150", NboardVerb::SET_CONTEMPT, -150, NO_MOVE},
        {"move F5", NboardVerb::MOVE, 0, toSquare(5, 4)},
        {"move a1/-3.25/12.5", NboardVerb::MOVE, 0, A1},
        {"move PA", NboardVerb::MOVE, 0, NO_MOVE},
        {"move pa/0", NboardVerb::MOVE, 0, NO_MOVE},
        {"hint 3", NboardVerb::HINT, 3, NO_MOVE},
        {"hint 1000000", NboardVerb::HINT, 1000000, NO_MOVE},
        {"go", NboardVerb::GO, 0, NO_MOVE},
        {"ping 17", NboardVerb::PING, 17, NO_MOVE},
        {"ping -4", NboardVerb::PING, -4, NO_MOVE},
        {"learn", NboardVerb::LEARN, 0, NO_MOVE},
        {"", NboardVerb::NONE, 0, NO_MOVE},
        {" \t ", NboardVerb::NONE, 0, NO_MOVE},
    };
    for (const CommandCase& c : cases) {
        const NboardCommand cmd = parseNboardCommand(c.line);
        EXPECT_EQ(cmd.verb, c.verb) << c.line << ": " << cmd.error;
        EXPECT_EQ(cmd.number, c.number) << c.line;
        EXPECT_EQ(cmd.move, c.move) << c.line;
    }
    // A game text is handed on whole rather than split into words; only the blanks after it are
    // cut.
    const NboardCommand game = parseNboardCommand("set game (;GM[Othello]B[F5];)  ");
    EXPECT_EQ(game.verb, NboardVerb::SET_GAME);
    EXPECT_EQ(game.game, "(;GM[Othello]B[F5];)");
}

struct InvalidCase {
    std::string line;
    const char* error;
};

TEST(NboardCommand, MalformedLinesSayWhy) {
    const InvalidCase cases[] = {
        {"set depth 0", "set depth needs a whole number from 1 to 60, not '0'"},
        {"set depth 61", "from 1 to 60"},
        {"set depth", "not ''"},
        {"set depth 4.5", "not '4.5'"},
        {"set depth 99999999999999999999999", "set depth needs"},
        {"set contempt 6401", "from -6400 to 6400"},
        {"set colour black", "unknown setting 'colour'"},
        {"set", "unknown setting ''"},
        {"set game", "set game needs a game text"},
        {"move", "move needs one move"},
        {"move F5 D6", "move needs one move"},
        {"move I9", "not a move: 'I9'"},
        {"move /1.0", "not a move: ''"},
        {"hint 0", "hint needs a whole number from 1"},
        {"hint many", "not 'many'"},
        {"go now", "go takes no argument"},
        {"learn everything", "learn takes no argument"},
        {"ping", "ping needs a whole number"},
        {"nboard two", "nboard needs a whole number"},
        {"quit", "unknown command 'quit'"},
        {"\x01\x7f\xfe", "unknown command '\?\?\?'"},
        {std::string(100, 'x'), "unknown command 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"},
    };
    for (const InvalidCase& c : cases) {
        const NboardCommand cmd = parseNboardCommand(c.line);
        EXPECT_EQ(cmd.verb, NboardVerb::INVALID) << c.line;
        EXPECT_NE(cmd.error.find(c.error), std::string::npos) << c.line << ": " << cmd.error;
    }
}

TEST(PeerReply, ReadsMovesPongsAndNamesAndSkipsTheRest) {
    struct Case {
        const char* line;
        PeerReplyKind kind;
        Square move;
        long number;
        const char* text;
    };
    // At most two numbers may follow a move, with slashes or with blanks but not both: "F5/0.5
    // 0.1" is bad though each part is valid. A bad move keeps its text for the caller, while "pong
    // x" merely counts as OTHER.
    const Case cases[] = {
        {"=== F5", PeerReplyKind::MOVE, toSquare(5, 4), 0, ""},
        {"=== h8/12.50/3.2", PeerReplyKind::MOVE, H8, 0, ""},
        {"=== PA", PeerReplyKind::MOVE, NO_MOVE, 0, ""},
        {"=== ", PeerReplyKind::BAD_MOVE, NO_MOVE, 0, ""},
        {"=== Q9", PeerReplyKind::BAD_MOVE, NO_MOVE, 0, "Q9"},
        {"=== F5 D6", PeerReplyKind::BAD_MOVE, NO_MOVE, 0, "F5 D6"},
        // The evaluation and time may follow the move after blanks instead of slashes.
        {"=== e3 0.00 0.0", PeerReplyKind::MOVE, toSquare(4, 2), 0, ""},
        {"=== E3\t-1.5   12", PeerReplyKind::MOVE, toSquare(4, 2), 0, ""},
        {"=== E3 +0.25", PeerReplyKind::MOVE, toSquare(4, 2), 0, ""},
        {"=== F5/-3.25", PeerReplyKind::MOVE, toSquare(5, 4), 0, ""},
        {"=== PA 0.00 0.0", PeerReplyKind::MOVE, NO_MOVE, 0, ""},
        {"=== PA/0.00/0.000", PeerReplyKind::MOVE, NO_MOVE, 0, ""},
        {"=== e3 0.00 0.0 5", PeerReplyKind::BAD_MOVE, NO_MOVE, 0, "e3 0.00 0.0 5"},
        {"=== e3 fast", PeerReplyKind::BAD_MOVE, NO_MOVE, 0, "e3 fast"},
        {"=== e3 1.2.3", PeerReplyKind::BAD_MOVE, NO_MOVE, 0, "e3 1.2.3"},
        {"=== e3 -", PeerReplyKind::BAD_MOVE, NO_MOVE, 0, "e3 -"},
        {"=== F5/0.5 0.1", PeerReplyKind::BAD_MOVE, NO_MOVE, 0, "F5/0.5 0.1"},
        {"=== F5//", PeerReplyKind::BAD_MOVE, NO_MOVE, 0, "F5//"},
        {"=== F5/1/2/3", PeerReplyKind::BAD_MOVE, NO_MOVE, 0, "F5/1/2/3"},
        {"=== Q9 0.00 0.0", PeerReplyKind::BAD_MOVE, NO_MOVE, 0, "Q9 0.00 0.0"},
        {"pong 12", PeerReplyKind::PONG, NO_MOVE, 12, ""},
        {"pong x", PeerReplyKind::OTHER, NO_MOVE, 0, ""},
        {"set myname Some Engine 1.0", PeerReplyKind::NAME, NO_MOVE, 0, "Some Engine 1.0"},
        {"set myname", PeerReplyKind::OTHER, NO_MOVE, 0, ""},
        {"status thinking", PeerReplyKind::OTHER, NO_MOVE, 0, ""},
        {"search F5D6 0.5 0 12", PeerReplyKind::OTHER, NO_MOVE, 0, ""},
        {"", PeerReplyKind::OTHER, NO_MOVE, 0, ""},
    };
    for (const Case& c : cases) {
        const PeerReply r = parsePeerReply(c.line);
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_EQ(r.move, c.move) << c.line;
        EXPECT_EQ(r.number, c.number) << c.line;
        EXPECT_EQ(r.text, c.text) << c.line;
    }
    // The limit does not bound the stored text itself: a shortened name is three characters longer
    // than MAX_PEER_NAME.
    EXPECT_EQ(parsePeerReply("set myname " + std::string(200, 'n')).text.size(), MAX_PEER_NAME + 3);
}

TEST(CommandLine, SplitsLikeAShellWithoutOne) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"engine", {"engine"}},
        {"  ./bin/engine   nboard  ", {"./bin/engine", "nboard"}},
        {"a 'b c' \"d e\"", {"a", "b c", "d e"}},
        {"a 'it''s'", {"a", "its"}},
        {R"(a "say \"hi\" \\ \n")", {"a", R"(say "hi" \ \n)"}},
        {R"(a b\ c)", {"a", "b c"}},
        {"prog ; rm -rf x", {"prog", ";", "rm", "-rf", "x"}},
        {"prog $(whoami) `id` > out", {"prog", "$(whoami)", "`id`", ">", "out"}},
        {"''", {""}},
    };
    for (const Case& c : cases) {
        const auto r = splitCommandLine(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error;
        EXPECT_EQ(*r.value, c.words) << c.text;
    }
    // No words at all, an unclosed quote and a backslash with nothing after it are errors, not
    // empty results.
    for (const char* bad : {"", "   ", "a 'b", "a \"b", "a \\"}) {
        EXPECT_FALSE(splitCommandLine(bad)) << bad;
    }
}

TEST(BoundedLine, LongLinesAreSkippedWholeAndTheNextOneRead) {
    std::istringstream in("short\r\n" + std::string(50, 'x') + "\nnext\n" + std::string(10, 'y') +
                          "\nlast");
    std::string line;
    EXPECT_EQ(readBoundedLine(in, line, 10), LineStatus::LINE);
    // Only '\n' ends a line; the '\r' stays and counts towards the limit, here 6 of 10.
    EXPECT_EQ(line, "short\r");
    EXPECT_EQ(readBoundedLine(in, line, 10), LineStatus::TOO_LONG);
    // A skipped line leaves nothing behind, so a caller cannot mistake its start or the previous
    // line for input.
    EXPECT_EQ(line, "");
    EXPECT_EQ(readBoundedLine(in, line, 10), LineStatus::LINE);
    EXPECT_EQ(line, "next");
    EXPECT_EQ(readBoundedLine(in, line, 10), LineStatus::LINE);
    // The limit is inclusive: exactly 10 characters still make a LINE.
    EXPECT_EQ(line, std::string(10, 'y'));
    EXPECT_EQ(readBoundedLine(in, line, 10), LineStatus::LINE);
    // Text that ends without a newline is a full line; END comes only with the next call.
    EXPECT_EQ(line, "last");
    EXPECT_EQ(readBoundedLine(in, line, 10), LineStatus::END);
}

TEST(MoveText, NumbersAreWholeTokens) {
    EXPECT_EQ(parseInteger("42", 0, 100), 42);
    EXPECT_EQ(parseInteger("+7", 0, 100), 7);
    EXPECT_FALSE(parseInteger("42x", 0, 100));
    EXPECT_FALSE(parseInteger(" 42", 0, 100));
    EXPECT_FALSE(parseInteger("101", 0, 100));
    EXPECT_FALSE(parseInteger("", 0, 100));
    // -5 lies within -10 to 10, so it is the double sign that is refused, not the range.
    EXPECT_FALSE(parseInteger("+-5", -10, 10));
}

}  // namespace
