/*
 * Drives the one shared Engine through scripted and random games and checks the turn, the game
 * record, undo and the corner plies. The engine plays on the global board, so the tests read both
 * and each starts from a new game. Written lines of moves go through play, which makes the moves
 * of both colours with playUser and pass. Undo results are then judged by replaying the moves that
 * should remain and comparing the boards. The user's colour has to be set before undo is called,
 * because the moves taken back depend on whose they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Bitboard.h"
#include "engine/Board.h"
#include "engine/Engine.h"
#include "engine/Notation.h"

namespace {

// Collects what captureLog receives. It lives as long as the program, so a test that counts lines
// clears it first.
std::vector<std::string> logged;
void captureLog(const char* line) {
    logged.emplace_back(line);
}

class EngineTest : public ::testing::Test {
  protected:
    // The instance is shared by all tests, so a new game wipes the position left by the one
    // before. The debug log is not reset here: tests that set it put it back to null at their end.
    void SetUp() override {
        engine = Engine::getInstance();
        engine->newGame();
    }
    Engine* engine = nullptr;
};

// Splits at white space, so an empty text gives an empty list and play then does nothing.
std::vector<std::string> tokens(const std::string& moves) {
    std::istringstream in(moves);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

using notation::squareName;

// Plays every token for whichever side is to move: the record logic is the same for the
// player's and the computer's moves, so the computer's replies are given here too.
void play(Engine* engine, const std::vector<std::string>& moves, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& t = moves[i];
        const auto move = notation::parseMove(t);
        // An unreadable token gives an empty optional, while a pass is a value equal to NO_MOVE,
        // so the two are told apart. A failed ASSERT leaves this helper only, not the calling
        // test.
        ASSERT_TRUE(move) << t;
        if (*move == NO_MOVE) {
            ASSERT_FALSE(engine->isCanPlay(engine->turnColor)) << "move " << i;
            engine->pass();
        } else {
            const int x = squareColumn(*move), y = squareRow(*move);
            // Checked before playing because playUser hands the turn over even for a refused
            // square. A mistyped line would otherwise go on with the wrong side to move.
            ASSERT_TRUE(engine->isCanFlip(x, y)) << t;
            engine->playUser(x, y);
        }
    }
}

// Pairs 0..recordIndex, black then white; a pass or an empty slot is the notation's pass.
std::string recordText(const Engine* engine) {
    // With recordIndex at -1 the loop does not run and the text is empty. After d3 alone the index
    // is 0 and the text is "d3 pass", because white's slot still holds NO_MOVE.
    std::string text;
    for (int pair = 0; pair <= engine->recordIndex; ++pair) {
        for (int row = 0; row < 2; ++row) {
            if (!text.empty()) text += ' ';
            text += squareName(engine->gameRecord[row][pair]);
        }
    }
    return text;
}

}  // namespace

TEST_F(EngineTest, NewGameState) {
    EXPECT_EQ(engine->turnColor, BLACK);
    // The index is that of the newest pair in the record, so -1 stands for no pair yet.
    EXPECT_EQ(engine->recordIndex, -1);
    EXPECT_TRUE(engine->isCanPlay(BLACK));
    EXPECT_EQ(engine->legalMoveCount[BLACK], 4);
    EXPECT_FALSE(engine->isCanUndo());
    EXPECT_FALSE(engine->undo());
    // Column first, then row, both from zero: (3, 3) is d4, (4, 3) is e4 and (3, 2) below is d3.
    EXPECT_EQ(engine->getDisk(3, 3), WHITE);
    EXPECT_EQ(engine->getDisk(4, 3), BLACK);
    EXPECT_EQ(engine->getDisk(0, 0), EMPTY);
    EXPECT_EQ(engine->getDiskCount(BLACK), 2);
    EXPECT_EQ(engine->getDiskCount(WHITE), 2);
    EXPECT_TRUE(engine->isCanFlip(3, 2));
    EXPECT_FALSE(engine->isCanFlip(0, 0));
    EXPECT_EQ(engine->getOpponentColor(BLACK), WHITE);
    EXPECT_EQ(engine->cornerChancePly[BLACK], Engine::NOT_YET);
    EXPECT_EQ(engine->cornerThreatPly[WHITE], Engine::NOT_YET);
    for (Square s : engine->gameRecord[1]) EXPECT_EQ(s, NO_MOVE);
}

// Each case plays its whole line and then undoes step by step. One undo goes back to a position
// where the user is to move and had a real move, so it can take back more than one pair. In the
// line where black passes it removes b2, c1, the pass and a3, leaving 6 of 10 tokens.
TEST_F(EngineTest, UndoTakesBackToThePlayersLastRealMove) {
    // Lines found by random play: black must pass after c1, white must pass after a5.
    const std::string blackPasses = "d3 c3 e6 d2 d1 e1 b2 c1 pass a3";
    const std::string whitePasses = "d3 c3 c4 c5 b4 e3 c6 a4 a3 c7 a5 pass d2 c2";
    struct Step {
        bool accepted;
        std::size_t keptMoves;  // the position equals the line's first keptMoves tokens
        // The ply counts discs placed and leaves passes out, while the record counts them. Twelve
        // kept tokens with one pass give ply 11 and recordIndex 12 / 2 - 1 = 5.
        int ply, recordIndex;
        Color turn;
        const char* record;
    };
    struct Case {
        const char* name;
        Color user;
        std::string line;
        std::vector<Step> undos;
    } cases[] = {
        {"player black, one reply", BLACK, "d3 c3", {{true, 0, 0, -1, BLACK, ""}}},
        {"player white, black's first move only", WHITE, "d3", {{false, 1, 1, 0, WHITE, "d3 pass"}}},
        {"player white, after a full pair",
         WHITE,
         "d3 c3 e6",
         {{true, 1, 1, 0, WHITE, "d3 pass"}, {false, 1, 1, 0, WHITE, "d3 pass"}}},
        {"player black passed: computer moved twice",
         BLACK,
         blackPasses,
         {{true, 6, 6, 2, BLACK, "d3 c3 e6 d2 d1 e1"}}},
        {"player black after a computer pass",
         BLACK,
         whitePasses,
         {{true, 12, 11, 5, BLACK, "d3 c3 c4 c5 b4 e3 c6 a4 a3 c7 a5 pass"},
          {true, 10, 10, 4, BLACK, "d3 c3 c4 c5 b4 e3 c6 a4 a3 c7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> moves = tokens(c.line);
        engine->newGame();
        engine->userColor = c.user;
        play(engine, moves, moves.size());
        for (const Step& step : c.undos) {
            EXPECT_EQ(engine->isCanUndo(), step.accepted);
            EXPECT_EQ(engine->undo(), step.accepted);
            EXPECT_EQ(board.ply, step.ply);
            EXPECT_EQ(engine->recordIndex, step.recordIndex);
            EXPECT_EQ(engine->turnColor, step.turn);
            EXPECT_EQ(recordText(engine), step.record);

            Color cells[CELL_BLOCK_SIZE];
            std::memcpy(cells, board.cells, sizeof cells);
            const std::uint32_t hashA = board.hashA;
            const int user = engine->userColor;
            // The moves listed at the restored ply are the side to move's.
            std::vector<Square> listed(board.moveList[board.ply],
                                       board.moveList[board.ply] + board.moveListLength[board.ply]);
            // Generating again overwrites the list of this ply, which is why the restored list was
            // copied out first.
            board.generateMoves(engine->turnColor);
            EXPECT_EQ(listed, std::vector<Square>(
                                  board.moveList[board.ply],
                                  board.moveList[board.ply] + board.moveListLength[board.ply]));
            // Replaying the kept moves gives the same board and hash.
            Engine::getInstance()->newGame();
            std::uint32_t freshA = 0;
            {
                // Keys change with every game: compare boards, and hashes within the replay.
                play(engine, moves, step.keptMoves);
                freshA = board.hashA;
                // A pass leaves the hash words alone, so the side key follows the ply.
                board.computeHash(board.ply % 2 == 0 ? BLACK : WHITE);
                EXPECT_EQ(freshA, board.hashA);
            }
            // The cells copied after the undo must equal those of the replay, whatever keys the
            // new game drew.
            EXPECT_EQ(std::memcmp(cells, board.cells, sizeof cells), 0);
            (void)hashA;
            // Back to the state under test for the next undo.
            engine->newGame();
            engine->userColor = user;
            play(engine, moves, moves.size());
            // Repeats the undos up to and including this step, so the next step starts where this
            // one ended. The address arithmetic needs step to be a reference into c.undos; a copy
            // would never match the end pointer.
            for (const Step* s = c.undos.data(); s != &step + 1; ++s) engine->undo();
        }
    }
}

// The words are compared within one game, since a new game changes the keys. Two undos of one pair
// each lead from four moves back to the start.
TEST_F(EngineTest, UndoRestoresTheHashOfTheEarlierPosition) {
    engine->userColor = BLACK;
    const std::uint32_t a = board.hashA, b = board.hashB;
    play(engine, tokens("d3 c3 c4 c5"), 4);
    ASSERT_TRUE(engine->undo());
    ASSERT_TRUE(engine->undo());
    EXPECT_EQ(board.hashA, a);
    EXPECT_EQ(board.hashB, b);
}

// The entry is indexed by the colour facing the threat: black is the player here and gains the
// corner, and white's entry records it.
TEST_F(EngineTest, CornerThreatRecordsTheFirstPlyThePlayerGainsACorner) {
    engine->userColor = BLACK;
    const std::vector<std::string> line = tokens("f5 f6 f7 g7 e6 f8 d3");
    play(engine, line, 4);
    EXPECT_EQ(engine->cornerThreatPly[WHITE], Engine::NOT_YET);
    play(engine, {"e6"}, 1);  // black now has h8
    // The ply stored is the one after the move: e6 is the fifth disc placed.
    EXPECT_EQ(engine->cornerThreatPly[WHITE], 5);
    play(engine, {"f8"}, 1);
    ASSERT_TRUE(engine->undo());  // back to ply 4
    // Taking back e6 and f8 leaves ply 4, before the recorded ply 5, so the entry must be open
    // again. If it stayed at 5, the replay below could not show that it is recorded anew.
    EXPECT_EQ(engine->cornerThreatPly[WHITE], Engine::NOT_YET);
    play(engine, {"e6", "f8", "d3"}, 3);
    EXPECT_EQ(engine->cornerThreatPly[WHITE], 5);  // later corner chances leave it alone
    EXPECT_EQ(engine->cornerThreatPly[BLACK], Engine::NOT_YET);
}

// A refused square changes neither the discs nor the ply's position, but it uses up the turn and
// is written to the record.
TEST_F(EngineTest, IllegalMoveIsLoggedAndTheTurnStillPasses) {
    logged.clear();
    Engine::setDebugLog(captureLog);
    Color cells[CELL_BLOCK_SIZE];
    std::memcpy(cells, board.cells, sizeof cells);
    engine->playUser(0, 0);  // a1 flips nothing
    EXPECT_EQ(logged, std::vector<std::string>{"are!?"});
    EXPECT_EQ(std::memcmp(cells, board.cells, sizeof cells), 0);
    EXPECT_EQ(engine->turnColor, WHITE);
    // Row 0 is black's, and the refused a1 fills black's slot of the first pair.
    EXPECT_EQ(engine->gameRecord[0][0], A1);
    // An occupied square must not be overwritten either.
    engine->playUser(3, 3);
    // One line for each refused move; this second one was tried by white.
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_EQ(std::memcmp(cells, board.cells, sizeof cells), 0);
    Engine::setDebugLog(nullptr);
}

TEST_F(EngineTest, UndoPassesOverARefusedMove) {
    // The player (black) taps a square that is no move, the computer replies, the player
    // undoes: the board goes back to where it stood before the player's last real move.
    Engine::setDebugLog(captureLog);
    // In the last case the player's last real move is c4. Undo removes c4, e3, the refused a1 and
    // the reply to it, which leaves d3 c3, two moves.
    struct Case {
        std::string line;
        int refusedX, refusedY;  // d4 is occupied, a1 flips nothing
        std::size_t keptMoves;
    } cases[] = {
        {"", 3, 3, 0},
        {"", 0, 0, 0},
        {"d3 c3 c4 e3", 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " then " + squareName(toSquare(c.refusedX, c.refusedY)));
        const std::vector<std::string> line = tokens(c.line);
        engine->newGame();
        play(engine, line, c.keptMoves);
        Color kept[CELL_BLOCK_SIZE];
        std::memcpy(kept, board.cells, sizeof kept);
        // The line is played in two parts so that the board could be copied at the point undo has
        // to return to.
        const std::vector<std::string> rest(line.begin() + c.keptMoves, line.end());
        play(engine, rest, rest.size());
        engine->playUser(c.refusedX, c.refusedY);
        ASSERT_EQ(engine->turnColor, WHITE);
        // The refusal handed the turn to white and the list of this ply now holds white's moves,
        // so its first entry is a legal reply.
        const Square reply = board.moveList[board.ply][0];
        engine->playUser(squareColumn(reply), squareRow(reply));
        ASSERT_TRUE(engine->undo());
        EXPECT_EQ(std::memcmp(kept, board.cells, sizeof kept), 0);
        EXPECT_EQ(board.ply, static_cast<int>(c.keptMoves));
        EXPECT_EQ(engine->turnColor, BLACK);
        // Pairs left in the record, counted from zero: no kept moves give -1 and two give 0. The
        // refused move must not leave a pair behind.
        EXPECT_EQ(engine->recordIndex, static_cast<int>(c.keptMoves) / 2 - 1);
        // The player's moves of the restored position, not the computer's of the refusal.
        const BitboardPair sets = toBitboards(board, BLACK);
        const std::uint64_t legal = mobilityBits(sets.own.bits(), sets.opponent.bits());
        for (int i = 0; i < 64; ++i) {
            // Bit i is column i % 8 and row i / 8, so 19 is (3, 2), which is d3. The shift binds
            // tighter than the mask. All 64 squares are asked, so a list still holding white's
            // moves would show.
            EXPECT_EQ(engine->isCanFlip(i % 8, i / 8), (legal >> i & 1) != 0) << i;
        }
    }
    Engine::setDebugLog(nullptr);
}

TEST_F(EngineTest, GameEndsExactlyWhenNeitherSideCanMove) {
    std::mt19937 rng(5);
    for (int game = 0; game < 50; ++game) {
        engine->newGame();
        engine->userColor = BLACK;
        int guard = 0;
        while (!engine->isGameOver()) {
            // A game has at most 60 moves and never two passes in a row before it ends, so
            // reaching 200 rounds means the turn is going round without progress.
            ASSERT_LT(++guard, 200);
            const Color side = engine->turnColor;
            const BitboardPair sets = toBitboards(board, side);
            const int moves = mobilityCount(sets.own, sets.opponent);
            // The bitboards judge independently of the engine whether the side can move, and a
            // pass is made only when they find no move.
            ASSERT_EQ(engine->isCanPlay(side), moves > 0);
            if (moves == 0) {
                engine->pass();
                continue;
            }
            const int ply = board.ply;
            const Square s = board.moveList[ply][rng() % board.moveListLength[ply]];
            engine->playUser(squareColumn(s), squareRow(s));
        }
        // Both colours are looked at, because one side without a move only means a pass.
        for (Color c : {BLACK, WHITE}) {
            const BitboardPair sets = toBitboards(board, c);
            EXPECT_EQ(mobilityCount(sets.own, sets.opponent), 0);
        }
        // Each move adds one disc to the first four and a pass adds none, so 60 moves make 64
        // discs.
        EXPECT_EQ(engine->getDiskCount(BLACK) + engine->getDiskCount(WHITE), board.ply + 4);
    }
}

TEST_F(EngineTest, ComputerPlaysALegalMoveAndHandsTheTurnBack) {
    engine->userColor = WHITE;
    engine->setLevel(BLACK, 0);
    const Square s = engine->playCom();
    // The four opening moves of black. A pass would be named "pass", which is not in the text, so
    // the search also rules that out.
    EXPECT_NE(std::string("d3 c4 f5 e6").find(squareName(s)), std::string::npos);
    EXPECT_EQ(engine->turnColor, WHITE);
    // The computer's move is recorded like a player's, opening pair 0 in black's row.
    EXPECT_EQ(engine->recordIndex, 0);
    EXPECT_EQ(engine->gameRecord[0][0], s);
    EXPECT_EQ(board.ply, 1);
}
