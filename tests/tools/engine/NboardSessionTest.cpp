/*
 * Drives an NboardSession with command lines as a GUI would and checks both the lines it writes
 * and the game it holds. Gui passes one line in and returns what was written for it; moveLine,
 * searchLine and isNodestatsLine then read those answers strictly, so a wrong number format fails
 * like a wrong move. The tests keep a GameRecord of their own beside the session and compare the
 * two after commands. A go answer leaves the session's game as it was, and the game advances only
 * on a move or set game command. The last test feeds a whole stream through run instead.
 */
#include <sstream>
#include <string>
#include <vector>

#include "EngineSearch.h"
#include "GgfGame.h"
#include "MoveText.h"
#include "engine/Notation.h"
#include "NboardSession.h"
#include "NboardTestSupport.h"

namespace {

// A whole game is searched move by move, so the depth has to stay low for the test to finish
// quickly.
constexpr int TEST_DEPTH = 2;

// A session and the lines it wrote since the last command.
class Gui {
  public:
    explicit Gui(Engine& engine) : session_(engine, out_) {}

    std::vector<std::string> send(const std::string& line) {
        session_.handleLine(line);
        std::vector<std::string> lines;
        std::istringstream written(out_.str());
        for (std::string l; std::getline(written, l);) lines.push_back(l);
        // Empties the buffer, so that the next send returns only its own answer.
        out_.str("");
        return lines;
    }
    const NboardSession& session() const { return session_; }

  private:
    // Must stay declared before session_: members are built in this order and destroyed in
    // reverse, so the stream the session writes to outlives it.
    std::ostringstream out_;
    NboardSession session_;
};

std::string startGame() {
    return "set game " + writeGgf({GameRecord(), "gui", "engine", ""});
}

// How many entries of a variation are legal one after another from p.
std::size_t legalVariationLength(GamePosition p, const std::vector<Square>& variation) {
    // p is a copy and may be advanced freely. The count stops at the first illegal entry, so it
    // equals variation.size() only when the whole line can be played; passes count as entries.
    std::size_t n = 0;
    while (n < variation.size() && p.apply(variation[n])) ++n;
    return n;
}

// "=== MOVE/eval/time", eval to 2 places and time to 3: GUIs read all three.
struct MoveLine {
    Square move = NO_MOVE;
    double eval = 0;
};
std::optional<MoveLine> moveLine(const std::string& line) {
    const std::vector<std::string> w = words(line);
    if (w.size() != 2 || w[0] != "===") return std::nullopt;
    const std::size_t slash = w[1].find('/');
    // Without a slash find gives npos and substr takes the whole word; the missing slash is
    // refused below.
    const auto move = protocolMoves(w[1].substr(0, slash));
    // protocolMoves accepts a run of moves, but an answer must hold exactly one.
    if (!move || move->size() != 1) return std::nullopt;
    MoveLine m{move->front(), 0};
    // Needed before slash + 1, which would wrap from npos to 0 and take the move itself for the
    // evaluation.
    if (slash == std::string::npos) return std::nullopt;
    const std::string rest = w[1].substr(slash + 1);
    const std::size_t second = rest.find('/');
    if (second == std::string::npos) return std::nullopt;
    const std::string eval = rest.substr(0, second), time = rest.substr(second + 1);
    // For "=== F5/-1.25/0.013" the parts are "-1.25" and "0.013". An evaluation may be negative, a
    // time may not.
    if (!isDecimal(eval, 2) || !isDecimal(time, 3) || time[0] == '-') return std::nullopt;
    m.eval = std::stod(eval);
    return m;
}

// "search PV EVAL 0 DEPTH".
struct SearchLine {
    std::vector<Square> variation;
    double eval = 0;
    int depth = 0;
};
// Takes lines such as "search F5D6 0.50 0 12": the moves run together as one word, the fourth word
// must be 0, and anything else gives nullopt.
std::optional<SearchLine> searchLine(const std::string& line) {
    const std::vector<std::string> w = words(line);
    if (w.size() != 5 || w[0] != "search" || w[3] != "0") return std::nullopt;
    const auto pv = protocolMoves(w[1]);
    if (!pv || !isDecimal(w[2], 2) || !isWholeNumber(w[4])) return std::nullopt;
    return SearchLine{*pv, std::stod(w[2]), std::stoi(w[4])};
}

// The count must be a whole number and the value after it must have three decimals.
bool isNodestatsLine(const std::string& line) {
    const std::vector<std::string> w = words(line);
    return w.size() == 3 && w[0] == "nodestats" && isWholeNumber(w[1]) && isDecimal(w[2], 3);
}

TEST(NboardSession, AWholeGameWithPassesAsAGuiPlaysIt) {
    Gui gui(testEngine());
    EXPECT_EQ(gui.send("nboard 2"), std::vector<std::string>{"set myname reversi-engine"});
    EXPECT_TRUE(gui.send("set depth " + std::to_string(TEST_DEPTH)).empty());
    EXPECT_TRUE(gui.send(startGame()).empty());
    const GameRecord script = gameOf(GAME_WITH_TWO_PASSES);
    GameRecord expected;
    for (std::size_t i = 0; i < script.moves().size(); ++i) {
        const GamePosition& p = expected.current();
        const std::vector<std::string> go = gui.send("go");
        // A forced pass needs no search, so its answer has no nodestats line after it.
        ASSERT_EQ(go.size(), p.mustPass() ? 1u : 2u) << i;
        const auto answer = moveLine(go[0]);
        ASSERT_TRUE(answer) << go[0];
        if (p.mustPass()) {
            EXPECT_EQ(go[0], "=== PA/0.00/0.000") << i;
        } else {
            EXPECT_TRUE(p.isLegal(answer->move)) << i << ": " << go[0];
            EXPECT_TRUE(isNodestatsLine(go[1])) << go[1];
        }
        // Hints are asked for on every fifth turn and at each forced pass, which may fall between
        // those turns.
        if (i % 5 == 0 || p.mustPass()) {
            const std::vector<std::string> hint = gui.send("hint 3");
            // A position with two legal moves gives two lines for "hint 3"; a forced pass gives
            // one line.
            const std::size_t shown =
                p.mustPass() ? 1 : std::min<std::size_t>(3, legalSquares(p).size());
            ASSERT_EQ(hint.size(), shown + 1) << i;
            for (std::size_t k = 0; k < shown; ++k) {
                const auto search = searchLine(hint[k]);
                ASSERT_TRUE(search) << hint[k];
                if (p.mustPass()) {
                    EXPECT_EQ(search->variation.front(), NO_MOVE) << hint[k];
                } else {
                    EXPECT_TRUE(p.isLegal(search->variation.front())) << hint[k];
                }
                // The whole variation must be playable from p, not just its first move.
                EXPECT_EQ(legalVariationLength(p, search->variation), search->variation.size())
                    << hint[k];
            }
            EXPECT_TRUE(isNodestatsLine(hint[shown])) << hint[shown];
        }
        // The engine does not play its own answer: the GUI sends the game's move.
        EXPECT_EQ(gui.session().game().current(), p) << i;
        const Square s = script.moves()[i];
        EXPECT_TRUE(gui.send("move " + protocolMoveName(s)).empty()) << i;
        // p is bound to expected.current(), so expected moves on only after the last check that
        // uses p.
        ASSERT_TRUE(expected.play(s));
        EXPECT_EQ(gui.session().game(), expected) << i;
    }
    EXPECT_TRUE(expected.current().isOver());
    // The end of the game stops go and hint with an error line, while the session itself keeps
    // answering.
    EXPECT_EQ(gui.send("go"), std::vector<std::string>{"status error: go: the game is over"});
    EXPECT_EQ(gui.send("hint 2"), std::vector<std::string>{"status error: hint: the game is over"});
    EXPECT_EQ(gui.send("ping 60"), std::vector<std::string>{"pong 60"});
}

TEST(NboardSession, SetGameTakesAGameWithPassesAndTheEngineAnswersFromItsEnd) {
    Gui gui(testEngine());
    gui.send("set depth 1");
    const GameRecord game = gameOf(GAME_WITH_EARLY_PASS);
    GameRecord upToPass(game.start());
    // Nine entries, indices 0 to 8, end exactly on the early pass, so the engine must answer for
    // the side that moves after it.
    for (std::size_t i = 0; i < 9; ++i) upToPass.play(game.moves()[i]);
    ASSERT_EQ(upToPass.moves().back(), NO_MOVE);
    EXPECT_TRUE(gui.send("set game " + writeGgf({upToPass, "", "", ""})).empty());
    EXPECT_EQ(gui.session().game(), upToPass);
    const std::vector<std::string> go = gui.send("go");
    ASSERT_FALSE(go.empty());
    const auto answer = moveLine(go[0]);
    ASSERT_TRUE(answer) << go[0];
    EXPECT_TRUE(upToPass.current().isLegal(answer->move)) << go[0];
}

TEST(NboardSession, AGuiMayLeaveOutAForcedPass) {
    Gui gui(testEngine());
    const GameRecord game = gameOf(GAME_WITH_EARLY_PASS);
    for (std::size_t i = 0; i < 12; ++i) {
        // The pass at index 8 is never sent. The session has to add it when the next move comes
        // from the other side, or its game would fall out of step with positionBefore(12).
        if (game.moves()[i] != NO_MOVE) gui.send("move " + notation::squareName(game.moves()[i]));
    }
    EXPECT_EQ(gui.session().game().current(), game.positionBefore(12));
    EXPECT_EQ(gui.session().game().moves()[8], NO_MOVE);
}

TEST(NboardSession, EndgameAnswersCarryExactScores) {
    Gui gui(testEngine());
    gui.send("set depth 6");  // exact from 7 empties
    // The first position of the game's last 7 empties with a choice of moves.
    const GameRecord game = gameOf(GAME_WITH_EARLY_PASS);
    GamePosition p;
    for (std::size_t i = 0; i < game.moves().size(); ++i) {
        p = game.positionBefore(i);
        // If no position qualifies, p is left at the last one tried; the two assertions after the
        // loop catch that.
        if (p.empties() <= 7 && legalSquares(p).size() > 1) break;
    }
    ASSERT_LE(p.empties(), 7);
    ASSERT_GT(legalSquares(p).size(), 1u);
    gui.send("set game " + writeGgf({GameRecord(p), "", "", ""}));
    const std::vector<std::string> go = gui.send("go");
    const auto answer = moveLine(go[0]);
    ASSERT_TRUE(answer) << go[0];
    // Compared without a tolerance: the two printed decimals must give back the exact value.
    EXPECT_EQ(answer->eval, exactValue(p)) << go[0];
    GamePosition after = p;
    ASSERT_TRUE(after.play(answer->move));
    // exactValue speaks for the side to move, hence the minus sign. If p is worth 6, the position
    // after a best move is worth -6 to the opponent; a weaker move would break the equality.
    EXPECT_EQ(-exactValue(after), exactValue(p));

    // 64 is more than the number of legal moves, so every one of them must be listed, with one
    // nodestats line at the end.
    const std::vector<std::string> hint = gui.send("hint 64");
    ASSERT_EQ(hint.size(), legalSquares(p).size() + 1);
    // k + 1 < size() leaves out the nodestats line, and unlike size() - 1 it cannot wrap if the
    // list is empty.
    for (std::size_t k = 0; k + 1 < hint.size(); ++k) {
        const auto search = searchLine(hint[k]);
        ASSERT_TRUE(search) << hint[k];
        GamePosition q = p;
        ASSERT_TRUE(q.play(search->variation.front()));
        // Each move must carry its own exact value, not the value of the best one.
        EXPECT_EQ(search->eval, -exactValue(q)) << hint[k];
        // Depth equal to the number of empties means the search reached the end of the game.
        EXPECT_EQ(search->depth, p.empties()) << hint[k];
    }
}

struct BadCommand {
    std::string line;
    const char* error;
};

TEST(NboardSession, BadCommandsGetOneErrorLineAndChangeNothing) {
    Gui gui(testEngine());
    // Depth 3 and two moves give the session a state that a bad command could visibly spoil.
    gui.send("set depth 3");
    gui.send("move f5");
    gui.send("move d6");
    const GameRecord before = gui.session().game();
    // "(;GM[Othello]" is 13 characters and "B[F5]" 5 more, so the unfinished game fails at offset
    // 18, its end. The string with an explicit length of 8 keeps its zero byte, which would
    // otherwise end the literal after "move "; control bytes come back as '?'.
    const BadCommand cases[] = {
        {"move A1", "status error: move A1 is illegal here"},
        {"move PA", "status error: move PA: a move is possible, no pass"},
        {"move Z9", "status error: not a move: 'Z9'"},
        {"move", "status error: move needs one move"},
        {"set depth 0", "status error: set depth needs a whole number from 1 to 60"},
        {"set contempt lots", "status error: set contempt needs a whole number"},
        {"set game (;GM[Othello]B[F5]", "status error: game not read: offset 18: expected"},
        {"set game (;GM[Othello]B[A1];)", "status error: game not read: offset 18: move 1 (a1)"},
        {"set game f5d6", "status error: game not read: offset 0: expected '('"},
        {"hint 0", "status error: hint needs a whole number"},
        {"go fast", "status error: go takes no argument"},
        {"frobnicate 12", "status error: unknown command 'frobnicate'"},
        {"\x1b[2J\x07", "status error: unknown command '?[2J?'"},
        {std::string("move \0F5", 8), "status error: not a move: '?F5'"},
    };
    for (const BadCommand& c : cases) {
        const std::vector<std::string> lines = gui.send(c.line);
        ASSERT_EQ(lines.size(), 1u) << c.line;
        // The expected texts are beginnings of the error line, so some leave its tail unchecked.
        EXPECT_EQ(lines[0].rfind(c.error, 0), 0u) << c.line << " -> " << lines[0];
        EXPECT_EQ(gui.session().game(), before) << c.line;
        EXPECT_EQ(gui.session().depth(), 3) << c.line;
    }
    // A version that is not supported still gets the name after the error, so the GUI can go on.
    EXPECT_EQ(gui.send("nboard 3"),
              (std::vector<std::string>{
                  "status error: protocol version 3 is not supported; speaking version 2",
                  "set myname reversi-engine"}));
    EXPECT_EQ(gui.send("nboard 0").front(),
              "status error: protocol version 0 is not supported; speaking version 2");
    // A GUI of the first version gets the same answers: they are valid in both.
    EXPECT_EQ(gui.send("nboard 1"), std::vector<std::string>{"set myname reversi-engine"});
    EXPECT_EQ(gui.send("ping 5"), std::vector<std::string>{"pong 5"});
}

// A book move is not searched, but its answer still carries an evaluation and a time.
TEST(NboardSession, BookMovesAreAnsweredWithEvalAndTime) {
    Engine& engine = testEngine();
    const GameRecord opening = gameOf("f5d6");
    // Makes sure the position really is in the book at the depth a session uses when none is set;
    // otherwise the answers below would come from a search.
    ASSERT_TRUE(
        chooseMove(engine, opening.current(), limitsForDepth(DEFAULT_PROTOCOL_DEPTH)).fromBook);
    Gui gui(engine);
    gui.send("set game " + writeGgf({opening, "", "", ""}));
    const std::vector<std::string> go = gui.send("go");
    ASSERT_EQ(go.size(), 2u);
    const auto answer = moveLine(go[0]);
    ASSERT_TRUE(answer) << go[0];
    EXPECT_TRUE(opening.current().isLegal(answer->move)) << go[0];
    // A book move has no search score, so its evaluation is exactly 0.
    EXPECT_EQ(answer->eval, 0) << go[0];
    EXPECT_TRUE(isNodestatsLine(go[1])) << go[1];
}

TEST(NboardSession, ContemptAndLearnAreAcceptedHarmlessly) {
    Gui gui(testEngine());
    gui.send("move f5");
    const GameRecord before = gui.session().game();
    EXPECT_TRUE(gui.send("set contempt 150").empty());
    EXPECT_EQ(gui.session().contempt(), 150);
    EXPECT_EQ(gui.send("learn"), std::vector<std::string>{"learned"});
    EXPECT_EQ(gui.session().game(), before);
}

TEST(NboardSession, OverlongLinesAreSkippedAndTheSessionGoesOn) {
    Engine& engine = testEngine();
    // The two long lines hit different limits. The x line has 66536 bytes, over the line limit of
    // 65600, and is dropped unread. The set game line has 11 + 65536 + 2 = 65549 bytes and is
    // read, but its game text of 65540 is over 65536. The last ping has no newline and must still
    // be answered.
    std::istringstream in("ping 1\n" + std::string(MAX_GGF_BYTES + 1000, 'x') + "\nping 2\n" +
                          "set game (;" + std::string(MAX_GGF_BYTES, ' ') + ";)\nping 3");
    std::ostringstream out;
    NboardSession session(engine, out);
    session.run(in);
    EXPECT_EQ(out.str(),
              "pong 1\n"
              "status error: line longer than 65600 bytes ignored\n"
              "pong 2\n"
              "status error: game not read: game text longer than 65536 bytes\n"
              "pong 3\n");
}

}  // namespace
