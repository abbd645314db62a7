/*
 * Counts move paths to a given depth by two routes whose totals can be compared. mailbox plays
 * each move on the shared board and takes it back before the next, while bitboards hands new disc
 * sets down by value and has nothing to undo.
 */
#include "engine/Perft.h"

#include <bit>

#include "engine/Bitboard.h"
#include "engine/Board.h"

namespace {

std::uint64_t mailbox(int depth, Color side, bool opponentPassed) {
    if (depth == 0) return 1;
    board.generateMoves(side);
    const int ply = board.ply;
    const int n = board.moveListLength[ply];
    // A pass uses up one depth; a second in a row ends the game as one leaf.
    if (n == 0) return opponentPassed ? 1 : mailbox(depth - 1, opponent(side), true);
    std::uint64_t total = 0;
    for (int i = 0; i < n; ++i) {
        const Square s = board.moveList[ply][i];
        board.makeMoveNoHash(side, s);
        total += mailbox(depth - 1, opponent(side), false);
        board.unmakeMoveNoHash(side, s);
    }
    return total;
}

std::uint64_t bitboards(int depth, std::uint64_t own, std::uint64_t opp, bool opponentPassed) {
    if (depth == 0) return 1;
    std::uint64_t moves = mobilityBits(own, opp);
    if (moves == 0) return opponentPassed ? 1 : bitboards(depth - 1, opp, own, true);
    // Each last move is one leaf, so counting bits replaces playing them. The pass test must come
    // first, or a position without moves would count 0 instead of 1.
    if (depth == 1) return static_cast<std::uint64_t>(std::popcount(moves));
    std::uint64_t total = 0;
    for (; moves != 0; moves &= moves - 1) {
        const int bit = std::countr_zero(moves);
        const std::uint64_t flips = bitboardFlips(bitSquare(bit), own, opp);
        total += bitboards(depth - 1, opp & ~flips, own | flips | std::uint64_t{1} << bit, false);
    }
    return total;
}

}  // namespace

std::uint64_t perftMailbox(int depth, Color side) {
    return mailbox(depth, side, false);
}

std::uint64_t perftBitboard(int depth, Color side) {
    const BitboardPair sets = toBitboards(board, side);
    return bitboards(depth, sets.own.bits(), sets.opponent.bits(), false);
}
