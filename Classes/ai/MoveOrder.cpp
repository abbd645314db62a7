/*
 * Maintains the orders in which moves are tried: a list of squares for each ply, and short
 * best-move lists passed in by the caller. Promotion works on the list of board.ply, while
 * inheriting and compacting take the ply as an argument. Promotion and compaction only rearrange
 * entries, so a list neither loses nor repeats a square.
 */
#include "ai/MoveOrder.h"

#include <algorithm>

#include "ai/SearchBoard.h"
#include "ai/SearchContext.h"
#include "ai/SearchState.h"
#include "engine/Board.h"

namespace {

constexpr int COMPACT_KEEP = 24;  // the head of a list stays in place when occupied squares sink

int indexInOrder(const BoardState& board, int ply, Square s) {
    const Square* order = board.moveOrder[ply];
    for (int i = 0; i < MOVE_ORDER_LENGTH; ++i) {
        if (order[i] == s) return i;
    }
    // A square that is not found gives 0, which promoteMove ignores just as it does the head.
    return 0;
}

}  // namespace

void promoteMove(BoardState& board, int index) {
    if (index <= 0 || index >= MOVE_ORDER_LENGTH) return;
    Square* order = board.moveOrder[board.ply];
    std::swap(order[index], order[index - 1]);
}

void promoteSquare(BoardState& board, Square s) {
    promoteMove(board, indexInOrder(board, board.ply, s));
}

void inheritMoveOrder(SearchContext& context, int ply) {
    BoardState& board = context.board;
    bool* ready = context.moveOrderReady;
    if (ply < 0 || ply >= PLY_ROWS || ready[ply]) return;
    // Steps of two keep the ply's parity; if no lower list is ready, the ply keeps its present
    // contents and is still marked ready.
    for (int from = ply - 2; from >= 0; from -= 2) {
        if (ready[from]) {
            std::copy_n(board.moveOrder[from], MOVE_ORDER_LENGTH, board.moveOrder[ply]);
            break;
        }
    }
    ready[ply] = true;
}

void compactMoveOrder(BoardState& board, int ply) {
    Square* order = board.moveOrder[ply];
    Square occupied[MOVE_ORDER_LENGTH];
    int kept = COMPACT_KEEP, taken = 0;
    for (int i = COMPACT_KEEP; i < MOVE_ORDER_LENGTH; ++i) {
        // kept never passes i, so free squares are written back in place without overwriting
        // unread entries.
        if (board.cells[order[i]] == EMPTY)
            order[kept++] = order[i];
        else
            occupied[taken++] = order[i];
    }
    std::copy_n(occupied, taken, order + kept);
}

void compactMoveOrder(BoardState& board, int ply, std::uint64_t discs) {
    Square* order = board.moveOrder[ply];
    Square occupied[MOVE_ORDER_LENGTH];
    int kept = COMPACT_KEEP, taken = 0;
    for (int i = COMPACT_KEEP; i < MOVE_ORDER_LENGTH; ++i) {
        if (!(discs & SQUARE_BITS[order[i]]))
            order[kept++] = order[i];
        else
            occupied[taken++] = order[i];
    }
    // Both groups keep their relative order, so earlier promotions survive.
    std::copy_n(occupied, taken, order + kept);
}

void pushBestMove(Square* list, Square move, int position) {
    // A position past the end drops the last entry; with position 2, {a, b, c, d} becomes {move,
    // a, b, d}.
    const int last = std::min(position, BEST_MOVES - 1);
    for (int i = last; i > 0; --i) list[i] = list[i - 1];
    list[0] = move;
}

int bestListPosition(const Square* list, Square move) {
    for (int j = 0; j < BEST_MOVES; ++j) {
        if (list[j] == move) return j;
    }
    return BEST_MOVES;
}
