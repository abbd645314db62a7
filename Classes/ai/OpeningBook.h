// The opening book: weighted lines replayed once into a tree of positions, looked up under
// all eight symmetries of the board, answered with a move drawn in proportion to the weights
// of the continuations found.
#pragma once

#include <cstdint>
#include <span>

#include "ai/BookLines.h"
#include "engine/Board.h"
#include "engine/Types.h"

// Two independent 32-bit words identifying a position (the side to move is not part of it).
struct BookKey {
    std::uint32_t k1;
    std::uint32_t k2;
    friend constexpr bool operator==(BookKey, BookKey) = default;
};

// Draws the key tables from the random source, then replays `lines` on a board of the
// book's own into a new tree (the previous one is dropped). Returns false, leaving a book
// that knows no position, when a line cannot be replayed or does not fit after the one
// before it.
bool buildBook(std::span<const BookLine> lines = builtInBookLines());

// A book move of `colour` in the position held by the mailbox `cells` (10 x 10, as in
// BoardState), or NO_MOVE when the book has none or a pass has happened in the game. Draws
// random values; allocates nothing and writes nothing but its result.
Square lookupBook(const Color* cells, Color colour);

inline Square lookupBook(const BoardState& state, Color colour) {
    return lookupBook(state.cells, colour);
}

// The key of the position held by `cells` as it stands (no symmetry applied).
BookKey bookKey(const Color* cells);

// Positions in the tree, the initial one included.
int bookNodeCount();
