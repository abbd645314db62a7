// Random games played on the mailbox board and checked at every ply against the bitboard
// primitives, the hash recomputed from scratch, and exact restoration by take-back.
#include "BoardFixture.h"

#include <cstring>
#include <random>
#include <vector>

#include "engine/Bitboard.h"

namespace {

// What a take-back must restore on the shared board: cells, ply, flip stack and both hash words.
// Disc counts and move lists are left out of the comparison.
struct Snapshot {
    Color cells[CELL_BLOCK_SIZE];
    int ply, flipStackTop;
    std::uint32_t hashA, hashB;
    std::uint8_t flipStack[FLIP_STACK_SIZE];

    static Snapshot take() {
        Snapshot s;
        std::memcpy(s.cells, board.cells, sizeof s.cells);
        std::memcpy(s.flipStack, board.flipStack, sizeof s.flipStack);
        s.ply = board.ply;
        s.flipStackTop = board.flipStackTop;
        s.hashA = board.hashA;
        s.hashB = board.hashB;
        return s;
    }
    // Only the flip stack entries below flipStackTop count, since bytes above it may be leftovers
    // of moves already taken back. The top serves as the byte length because an entry is one byte.
    bool operator==(const Snapshot& o) const {
        return std::memcmp(cells, o.cells, sizeof cells) == 0 && ply == o.ply &&
               flipStackTop == o.flipStackTop && hashA == o.hashA && hashB == o.hashB &&
               std::memcmp(flipStack, o.flipStack, flipStackTop) == 0;
    }
};

// Fills the move list of the current ply for this side, and playRandomGame then draws its move
// from that same list. The walk stops at the closing NO_MOVE.
std::uint64_t listedMoves(Color side) {
    board.generateMoves(side);
    std::uint64_t set = 0;
    for (const Square* m = board.moveList[board.ply]; *m != NO_MOVE; ++m) {
        set |= std::uint64_t{1} << bitIndex(*m);
    }
    return set;
}

// The side is the one to move now, so after a move it is the mover's opponent. computeHash
// overwrites both words, so they are copied first.
void expectHashMatchesScratch(Color side) {
    const std::uint32_t a = board.hashA, b = board.hashB;
    board.computeHash(side);
    EXPECT_EQ(a, board.hashA);
    EXPECT_EQ(b, board.hashB);
}

struct Played {
    Color side;
    Square square;
    bool hashed;
};

// Needs the board at its start position with ply 0. Passes are not put into the line because they
// leave the ply alone, so the way back takes back moves only.
void playRandomGame(std::mt19937& rng) {
    std::vector<Played> line;
    std::vector<Snapshot> before;
    Color side = BLACK;
    bool lastPassed = false;
    for (;;) {
        const BitboardPair sets = toBitboards(board, side);
        const std::uint64_t moves = listedMoves(side);
        ASSERT_EQ(moves, mobilitySet(sets.own, sets.opponent).bits()) << "ply " << board.ply;
        if (moves == 0) {
            // A second pass in a row means neither side can move, which ends the game.
            if (lastPassed) break;
            lastPassed = true;
            side = opponent(side);
            board.computeHash(side);  // a pass leaves the hash words to whoever needs them
            continue;
        }
        lastPassed = false;
        const int ply = board.ply;
        const Square s = board.moveList[ply][rng() % board.moveListLength[ply]];
        // Worked out from the sets taken before the move, so the expectation owes nothing to
        // makeMove. Black's d3 at the start flips d4: two own discs become four.
        const std::uint64_t flipped = bitboardFlips(s, sets.own.bits(), sets.opponent.bits());
        const int expectedFlips = countBits(flipped);
        const std::uint64_t expectedOwn =
            sets.own.bits() | flipped | std::uint64_t{1} << bitIndex(s);

        const Snapshot snapshot = Snapshot::take();
        // About one move in four goes through the hashless path, so both kinds mix within a game.
        const bool hashed = rng() % 4 != 0;
        const int flips = hashed ? board.makeMove(side, s, true) : board.makeMoveNoHash(side, s);
        ASSERT_EQ(flips, expectedFlips);
        EXPECT_EQ(toBitboards(board, side).own.bits(), expectedOwn);
        EXPECT_EQ(toBitboards(board, side).opponent.bits(), sets.opponent.bits() & ~expectedOwn);
        // The newest entries lie just below flipStackTop. Being the opponent's before and the
        // mover's after can only hold for a flipped disc.
        for (int i = 1; i <= flips; ++i) {
            const Square t = board.flipStack[board.flipStackTop - i];
            EXPECT_TRUE(expectedOwn & (std::uint64_t{1} << bitIndex(t)));
            EXPECT_TRUE(sets.opponent.bits() & (std::uint64_t{1} << bitIndex(t)));
        }
        EXPECT_EQ(board.discCount[BLACK][board.ply], board.countDiscs(BLACK));
        EXPECT_EQ(board.discCount[WHITE][board.ply], board.countDiscs(WHITE));
        if (hashed) {
            expectHashMatchesScratch(opponent(side));
        } else {
            // The hashless move leaves the words as they were, so they are recomputed here or the
            // next hashed move would start from stale ones.
            EXPECT_EQ(board.hashA, snapshot.hashA);
            board.computeHash(opponent(side));
        }

        // Take back once right away and make again: the board must come back bit for bit.
        if (rng() % 3 == 0 && hashed) {
            const Snapshot after = Snapshot::take();
            board.unmakeMove(side, s);
            ASSERT_TRUE(Snapshot::take() == snapshot) << "ply " << ply;
            board.makeMove(side, s, true);
            ASSERT_TRUE(Snapshot::take() == after);
        }
        line.push_back({side, s, hashed});
        before.push_back(snapshot);
        side = opponent(side);
    }
    // Back to the start, one move at a time.
    while (!line.empty()) {
        const Played p = line.back();
        if (p.hashed) {
            board.unmakeMove(p.side, p.square);
        } else {
            board.unmakeMoveNoHash(p.side, p.square);
            // The snapshot supplies the words that the hashless take-back is not relied on to
            // restore.
            board.hashA = before.back().hashA;
            board.hashB = before.back().hashB;
        }
        ASSERT_TRUE(Snapshot::take() == before.back()) << "ply " << board.ply;
        line.pop_back();
        before.pop_back();
    }
    EXPECT_EQ(board.ply, 0);
}

}  // namespace

TEST(Differential, RandomGamesAgreeWithBitboardsAndScratchHash) {
    constexpr int GAMES = 3000;
    for (std::uint32_t seed : {1u, 77u, 20261223u}) {
        std::mt19937 rng(seed);
        startBoard(seed);
        for (int game = 0; game < GAMES / 3; ++game) {
            board.resetBoard();
            playRandomGame(rng);
            // A failed ASSERT leaves only playRandomGame, possibly with the board in mid-game, so
            // the loop has to stop here itself.
            if (HasFatalFailure()) return;
        }
    }
}
