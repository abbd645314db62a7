// The mailbox board: an 8x8 position on a 10x10 mailbox with a frame of BORDER cells, move
// generation in an adjustable order, make and take back with a flip stack, disc counts per
// ply and an incrementally kept 64-bit position hash (two 32-bit words) under the board's own
// keys. The game is played on one shared board (`board`); each search works on a board of its
// own context, into which it copies the position it is asked about.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Types.h"

constexpr int FLIP_STACK_SIZE = 2048;
constexpr int DIRECTION_COUNT = 8;
constexpr int DIRECTION_LIST_ROW = 16;

// East, west, south-west, north-east, south, north, south-east, north-west (south is
// towards row 8); bit k of a direction mask stands for entry k.
constexpr std::array<int, DIRECTION_COUNT> DIRECTION_OFFSETS = {1, -1, 9, -9, 10, -10, 11, -11};

// Zobrist-style keys, rows indexed by Color and columns by Square.
struct HashKeys {
    std::uint32_t squareKeyA[3][CELL_BLOCK_SIZE], squareKeyB[3][CELL_BLOCK_SIZE];
    std::uint32_t flipKeyA[CELL_BLOCK_SIZE], flipKeyB[CELL_BLOCK_SIZE];
    std::uint32_t sideKeyA[3], sideKeyB[3];
    std::uint32_t switchKeyA, switchKeyB;
    std::uint32_t placeKeyA[3][CELL_BLOCK_SIZE], placeKeyB[3][CELL_BLOCK_SIZE];
};

class RandomSource;

// A new set of keys from `random`.
HashKeys drawHashKeys(RandomSource& random);

class BoardState {
  public:
    // The start position with the default move orders and all-zero hash keys.
    BoardState();

    Color cells[CELL_BLOCK_SIZE]{};  // 0..99 the mailbox, the rest unused
    int ply = 0;                     // moves made since the start position
    Square moveList[PLY_ROWS][64]{};
    int moveListLength[PLY_ROWS]{};
    int moveCursor[PLY_ROWS]{};
    Square moveOrder[PLY_ROWS][64]{};
    std::uint8_t flipStack[FLIP_STACK_SIZE]{};  // squares flipped on the current line
    int flipStackTop = 0;
    int flipCount[PLY_ROWS]{};
    int discCount[3][PLY_ROWS]{};
    std::uint32_t hashA = 0, hashB = 0;
    std::uint32_t hashHistoryA[PLY_ROWS]{}, hashHistoryB[PLY_ROWS]{};
    std::uint32_t flipXorA = 0, flipXorB = 0;
    HashKeys keys{};

    bool isLegalMove(Square s, Color c) const;
    Square nextLegalMove(Color c);
    void generateMoves(Color c);
    int flipDiscs(Square s, Color c);
    int flipDiscsHashed(Square s, Color c);
    int makeMove(Color c, Square s, bool updateHash);
    int makeMoveNoHash(Color c, Square s);
    void unmakeMove(Color c, Square s);
    void unmakeMoveNoHash(Color c, Square s);
    int countDiscs(Color c) const;
    // The disc counts of the current ply from the cells, as a search root needs them.
    void recordDiscCounts();
    void computeHash(Color side);
    void resetMoveOrder();
    void resetFlipStack();
    // The start position and the default move orders; the keys stay.
    void resetBoard();
    // Another board's position (cells, ply, disc counts of its ply, hash words, keys) with
    // this board's own move orders and an empty flip stack: a search's copy of the game.
    // New keys from `random`; a game draws its own at its start.
    void generateHashKeys(RandomSource& random) { keys = drawHashKeys(random); }
    void copyPosition(const BoardState& other);

    // A pass: the hash words change to the other side to move, the position stays.
    void switchHashSide() {
        hashA ^= keys.switchKeyA;
        hashB ^= keys.switchKeyB;
    }
};

// The game's board, which the facade plays on.
extern BoardState board;

// For each playable square, bit k is set when the square two steps away in direction k is
// still on the board: only those directions can hold a flip.
constexpr std::array<std::uint8_t, MAILBOX_SIZE> makeUsableDirections() {
    constexpr int DX[DIRECTION_COUNT] = {1, -1, -1, 1, 0, 0, 1, -1};
    constexpr int DY[DIRECTION_COUNT] = {0, 0, 1, -1, 1, -1, 1, -1};
    std::array<std::uint8_t, MAILBOX_SIZE> mask{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            unsigned bits = 0;
            for (int k = 0; k < DIRECTION_COUNT; ++k) {
                int x2 = x + 2 * DX[k], y2 = y + 2 * DY[k];
                if (x2 >= 0 && x2 < 8 && y2 >= 0 && y2 < 8) bits |= 1u << k;
            }
            mask[toSquare(x, y)] = static_cast<std::uint8_t>(bits);
        }
    }
    return mask;
}

// Square tables.
constexpr std::array<std::uint8_t, MAILBOX_SIZE> usableDirections = makeUsableDirections();

// For each playable square, the offsets of its usable directions in DIRECTION_OFFSETS order,
// ended by 0.
using DirectionList = std::array<int, DIRECTION_LIST_ROW>;
constexpr std::array<DirectionList, MAILBOX_SIZE> directionList = [] {
    std::array<DirectionList, MAILBOX_SIZE> lists{};
    for (Square s = 0; s < MAILBOX_SIZE; ++s) {
        if (!isPlayable(s)) continue;
        int n = 0;
        for (int k = 0; k < DIRECTION_COUNT; ++k) {
            if (usableDirections[s] & (1u << k)) lists[s][n++] = DIRECTION_OFFSETS[k];
        }
    }
    return lists;
}();
extern const std::array<std::uint8_t, MAILBOX_SIZE> squareRegion;
extern const std::array<Square, MOVE_ORDER_LENGTH> defaultMoveOrder;

// |popcount(a1 ^ a2) + popcount(b1 ^ b2) - 32|: how far two key pairs are from differing in
// exactly half of their 64 bits.
int keyPairDistance(std::uint32_t a1, std::uint32_t b1, std::uint32_t a2, std::uint32_t b2);

// A pass inside a search: `opponentScore` searches the same position for the other side,
// which the hash words say for that search alone; the result is the passing side's score.
template <typename Search>
inline int scoreAfterPass(BoardState& board, Search opponentScore) {
    board.switchHashSide();
    const int v = -opponentScore();
    board.switchHashSide();
    return v;
}
