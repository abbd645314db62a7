// The mid-game search's adaptive move orders: each ply's list of the 60 squares in its
// board (moveOrder), from which moves are generated in turn. A move that cuts climbs one
// place in its ply's list; a ply first reached takes the list of the nearest lower ply with
// the same side to move; occupied squares sink from time to time so scans end sooner. Also the
// picking of the next move by key, which every ordered loop of the searches shares.
#pragma once

#include <cstdint>

#include "engine/Types.h"

class BoardState;
struct SearchContext;

// The current ply's entry `index` swaps with the one before it.
void promoteMove(BoardState& board, int index);
// The same for square s, found in the current ply's list.
void promoteSquare(BoardState& board, Square s);
// A ply's first list: the nearest lower ply's with the same side to move, once per context.
void inheritMoveOrder(SearchContext& context, int ply);
void compactMoveOrder(BoardState& board, int ply);
// The same with the occupied squares given as a set (bit 8*y + x), not read from the cells.
void compactMoveOrder(BoardState& board, int ply, std::uint64_t discs);

// Makes `move` the first of a four-move best list; `position` is where it was in the list
// (BEST_MOVES or more when it was not there).
void pushBestMove(Square* list, Square move, int position);
// Where `move` is in a four-move best list, BEST_MOVES when absent.
int bestListPosition(const Square* list, Square move);

// Moves the entry of the highest key among moves[from..count) to `from`, the ones it passes
// keeping their order; of equal keys the earliest wins.
template <typename Move, typename KeyOf>
inline void selectBest(Move* moves, int from, int count, KeyOf keyOf) {
    int best = from;
    for (int i = from + 1; i < count; ++i) {
        if (keyOf(moves[i]) > keyOf(moves[best])) best = i;
    }
    const Move chosen = moves[best];
    for (int i = best; i > from; --i) moves[i] = moves[i - 1];
    moves[from] = chosen;
}
