// The value position's rules, on their own and against the shared mailbox board's move
// generation and flips: two implementations that must agree on every position.
#include "BoardFixture.h"

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "engine/Bitboard.h"
#include "engine/GamePosition.h"
#include "engine/Notation.h"

namespace {

// Column first, then row, both from zero: (5, 4) is f5.
constexpr Square F5 = toSquare(5, 4);
constexpr Square E3 = toSquare(4, 2);
constexpr Square A3 = toSquare(0, 2);

// Clearing the lowest set bit each round gives the squares in bit order, along each row from a1.
// The order of names expected for the start position relies on this.
std::vector<Square> legalSquares(const GamePosition& p) {
    std::vector<Square> out;
    for (std::uint64_t m = p.legalMoves(); m != 0; m &= m - 1) {
        out.push_back(bitSquare(std::countr_zero(m)));
    }
    return out;
}

// Moves written one after another ("f5d6pa"), played in turn; a failed move fails the test.
GamePosition played(std::string_view moves) {
    GamePosition p = GamePosition::start();
    // Each entry is two characters, which is why a pass is written "pa" in these lines. An empty
    // text gives the start position, and a single character left at the end is not read.
    for (std::size_t i = 0; i + 1 < moves.size(); i += 2) {
        const auto move = notation::parseMove(moves.substr(i, 2));
        // EXPECT is used because ASSERT cannot return from a function that gives back a value.
        // After a failure the rest is still tried, so the first message is the one to read.
        EXPECT_TRUE(move && p.apply(*move)) << "move " << i / 2 + 1 << " of " << moves;
    }
    return p;
}

// Whole games: full board with white's pass at entry 59 and black's at 61; an early pass of
// black at entry 9 (40-24); one square left empty that neither side can take (25-38).
constexpr const char* GAME_WITH_TWO_PASSES =
    "d3c3b3e3f3c5f6g2b5c6f4a5h1f5d6e7d7e6d8c4c7b7a8b6a4f8g4b4e8a3a7g5g8c2h4g3a2h3c1d1d2e1"
    "f1f7a6h6e2b8g7c8h5g6h2h7h8g1b2f2paa1pab1";
constexpr const char* EARLY_PASS_OPENING = "d3c3e6d2d1e1b2c1";  // then black passes, white a3
constexpr const char* GAME_WITH_EARLY_PASS =
    "d3c3e6d2d1e1b2c1paa3a1b4b3d6b5f4e3f3e2a5g5b6b7f5f6c7g3h3c2e7c5h5d7g6e8f2h7g4g2f7h6"
    "g7f8a4c4h8a7g1f1a2h4c6b1c8h1b8g8d8a6h2a8";
constexpr const char* GAME_ENDING_WITH_AN_EMPTY =
    "f5f4c3g6f3c5d6f2b5c4g3a6f6c2e3g4b3g7d3h4b1c7e7d2b8e6a5e2f7d7b4b2f8d8e1b7h2b6h5a4h7d1"
    "a3h6e8f1a7g8h8g2g5c6a2a8h3a1c8g1pac1";

TEST(GamePosition, StartHasFourMovesForBlack) {
    const GamePosition p = GamePosition::start();
    EXPECT_EQ(p.side(), BLACK);
    EXPECT_EQ(p.count(BLACK), 2);
    EXPECT_EQ(p.count(WHITE), 2);
    EXPECT_EQ(p.ply(), 0);
    std::vector<std::string> names;
    for (Square s : legalSquares(p)) names.push_back(notation::squareName(s));
    EXPECT_EQ(names, (std::vector<std::string>{"d3", "c4", "f5", "e6"}));
    // The cells run along the rows from a1: character 27 is d4 with white's O and 28 is e4 with
    // black's X. The side to move follows after a space.
    EXPECT_EQ(p.text(), "---------------------------OX------XO--------------------------- X");
    EXPECT_EQ(GamePosition::fromDiscs(p.discs(BLACK), p.discs(WHITE), BLACK), p);
}

TEST(GamePosition, PlayFlipsAndRefusesIllegalMovesAndFreePasses) {
    GamePosition p = GamePosition::start();
    EXPECT_FALSE(p.play(A1));
    EXPECT_FALSE(p.play(E4)) << "a taken square";
    EXPECT_FALSE(p.play(NO_MOVE));
    EXPECT_FALSE(p.pass());
    // Four refused calls have come before, so this shows that a refusal leaves the position as it
    // was.
    EXPECT_EQ(p, GamePosition::start());
    ASSERT_TRUE(p.play(F5));  // f5 flips e5
    EXPECT_EQ(p.side(), WHITE);
    // Two discs, the new one on f5 and the flipped e5 make four, and white is left with one of its
    // two.
    EXPECT_EQ(p.count(BLACK), 4);
    EXPECT_EQ(p.count(WHITE), 1);
    EXPECT_EQ(p.cell(E5), BLACK);
    EXPECT_EQ(p.ply(), 1);
    // These two views follow the side to move, which is now white, so they have changed colours
    // with the move.
    EXPECT_EQ(p.moverDiscs(), p.discs(WHITE));
    EXPECT_EQ(p.opponentDiscs(), p.discs(BLACK));
}

struct ResolvingCase {
    const char* name;
    const char* opening;
    Square move;
    bool plays;
    Color nextSide;  // to move after the move, when it plays
};

// At the start e3 is a move for white but black has moves of its own, so it is refused. After the
// early opening black has none, so a3 is taken as white's and black is to move again.
TEST(GamePosition, APassResolvingPlayPassesOnlyASideWithoutAnyMove) {
    const ResolvingCase cases[] = {
        {"the mover's own move", "", F5, true, WHITE},
        {"the other side's move while the mover has one", "", E3, false, BLACK},
        {"nobody's move", "", A1, false, BLACK},
        {"the other side's move after a forced pass", EARLY_PASS_OPENING, A3, true, BLACK},
        {"a square neither side may take after a pass", EARLY_PASS_OPENING, H8, false, BLACK},
    };
    for (const ResolvingCase& c : cases) {
        const GamePosition before = played(c.opening);
        GamePosition p = before;
        EXPECT_EQ(p.playResolvingPass(c.move), c.plays) << c.name;
        if (!c.plays) {
            EXPECT_EQ(p, before) << c.name;
            continue;
        }
        EXPECT_EQ(p.side(), c.nextSide) << c.name;
        // In the resolved case a pass and a move both happen, yet the ply grows by one because
        // passes are not counted.
        EXPECT_EQ(p.ply(), before.ply() + 1) << c.name;
    }
    EXPECT_TRUE(played(EARLY_PASS_OPENING).mustPass());
}

struct FinalCase {
    const char* game;
    int blackDiscs, whiteDiscs, blackMargin;
};

// In the 25-38 game the one empty square goes to white: 25 - 39 = -14. The two full boards give
// the plain difference, such as 26 - 38 = -12.
TEST(GamePosition, FinalMarginGivesEmptySquaresToTheWinner) {
    const FinalCase cases[] = {
        {GAME_WITH_TWO_PASSES, 26, 38, -12},
        {GAME_WITH_EARLY_PASS, 40, 24, 16},
        {GAME_ENDING_WITH_AN_EMPTY, 25, 38, -14},
    };
    for (const FinalCase& c : cases) {
        GamePosition end = played(c.game);
        EXPECT_TRUE(end.isOver()) << c.game;
        // Neither side can move, so a pass is refused at the end as well.
        EXPECT_FALSE(end.pass()) << c.game;
        EXPECT_EQ(end.count(BLACK), c.blackDiscs) << c.game;
        EXPECT_EQ(end.count(WHITE), c.whiteDiscs) << c.game;
        EXPECT_EQ(end.finalMargin(BLACK), c.blackMargin) << c.game;
        EXPECT_EQ(end.finalMargin(WHITE), -c.blackMargin) << c.game;
    }
}

// Reads the list by its stored length. It rewrites the list of the current ply, so callers keep
// the returned set and not the list.
std::uint64_t boardMoves(Color side) {
    board.generateMoves(side);
    std::uint64_t set = 0;
    for (int k = 0; k < board.moveListLength[board.ply]; ++k) {
        set |= std::uint64_t{1} << bitIndex(board.moveList[board.ply][k]);
    }
    return set;
}

// Random games, every position put on the mailbox board: the same moves for both sides,
// and every move leaves the same discs.
TEST_F(BoardTest, GamePositionAgreesWithTheMailboxBoard) {
    constexpr int GAMES = 60;
    constexpr unsigned SEED = 11;
    std::mt19937 rng(SEED);
    int passes = 0;
    for (int game = 0; game < GAMES; ++game) {
        GamePosition p = GamePosition::start();
        while (!p.isOver()) {
            // The first 64 characters are the cells; the space and side letter after them are cut
            // off because the side is passed separately.
            setPosition(p.text().substr(0, BOARD_SQUARES), p.side());
            const std::uint64_t moves = boardMoves(p.side());
            ASSERT_EQ(p.legalMoves(), moves) << p.text();
            // A pass is due only when this side has no move and the other has one. The second
            // generation runs only if the first found nothing.
            ASSERT_EQ(p.mustPass(), moves == 0 && boardMoves(opponent(p.side())) != 0) << p.text();
            for (std::uint64_t m = moves; m != 0; m &= m - 1) {
                const Square s = bitSquare(std::countr_zero(m));
                // Each move is tried on a copy, so p stays the common starting point.
                GamePosition after = p;
                ASSERT_TRUE(after.play(s)) << p.text() << " " << notation::squareName(s);
                board.makeMoveNoHash(p.side(), s);
                for (int i = 0; i < BOARD_SQUARES; ++i) {
                    ASSERT_EQ(after.cell(bitSquare(i)), board.cells[bitSquare(i)])
                        << p.text() << " " << notation::squareName(s);
                }
                // The shared board has to return to p before the next candidate is made on it.
                board.unmakeMoveNoHash(p.side(), s);
            }
            // A pass succeeds only where one is forced. As the game is not over, a refused pass
            // means the list below is not empty and the modulo has a divisor.
            if (p.pass()) {
                ++passes;
                continue;
            }
            const std::vector<Square> legal = legalSquares(p);
            ASSERT_TRUE(p.play(legal[rng() % legal.size()]));
        }
        // The last position was not yet put on the board, since the loop ended before its own
        // call. There the mailbox generator must find no move for either colour.
        setPosition(p.text().substr(0, BOARD_SQUARES), p.side());
        EXPECT_EQ(boardMoves(BLACK) | boardMoves(WHITE), 0u) << p.text();
    }
    EXPECT_GT(passes, 0) << "the games should include positions where a side must pass";
}

}  // namespace
