// The opening book: weighted lines replayed once into a tree of positions, looked up under
// all eight symmetries of the board, answered with a move drawn in proportion to the weights
// of the continuations found. Built once (the game's by the facade at start-up), then only
// read: every search context may look it up.
#pragma once

#include <cstdint>
#include <memory>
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

class RandomSource;

class OpeningBook {
  public:
    OpeningBook();
    ~OpeningBook();
    OpeningBook(const OpeningBook&) = delete;
    OpeningBook& operator=(const OpeningBook&) = delete;

    // Draws the key tables from `random`, then replays `lines` on a board of the book's own
    // into a new tree (the previous one is dropped). Returns false, leaving a book that knows
    // no position, when a line cannot be replayed or does not fit after the one before it.
    bool build(RandomSource& random, std::span<const BookLine> lines = builtInBookLines());

    // A book move of `colour` in the position held by the mailbox `cells` (10 x 10, as in
    // BoardState), or NO_MOVE when the book has none or a pass has happened in the game.
    // Draws from `random`; allocates nothing and writes nothing but its result.
    Square lookup(const Color* cells, Color colour, RandomSource& random) const;
    Square lookup(const BoardState& state, Color colour, RandomSource& random) const {
        return lookup(state.cells, colour, random);
    }

    // The key of the position held by `cells` as it stands (no symmetry applied).
    BookKey key(const Color* cells) const;

    // Positions in the tree, the initial one included.
    int nodeCount() const;

  private:
    struct Tables;
    std::unique_ptr<Tables> tables;  // the key tables and the tree, some 450 KB
};
