/*
 * Keeps the shared position: finds legal moves by walking the mailbox, plays and takes back moves,
 * and maintains the hash words. A move runs through the flip code of its square's region, which
 * pushes each turned square on the flip stack; the counts and old hash words are then stored by
 * ply, so taking back only pops and reloads. Moves must be taken back in reverse order, with the
 * function that matches the one that made them. Keys must exist before a hash means anything, and
 * new keys call for a new computeHash.
 */
#include "engine/Board.h"

#include <bit>

#include "engine/RandomSource.h"

BoardState board;
HashKeys hashKeys;

namespace {

constexpr int BOARD_WIDTH = 8;
constexpr int MAX_RUN = 6;  // the longest run of opponent discs a move can close

// Region 0 is the frame; 1..9 are the blocks of columns {a,b}, {c..f}, {g,h} by rows {1,2},
// {3..6}, {7,8}, row by row.
constexpr std::array<std::uint8_t, MAILBOX_SIZE> makeSquareRegions() {
    std::array<std::uint8_t, MAILBOX_SIZE> region{};
    auto band = [](int i) { return i < 2 ? 0 : i < 6 ? 1 : 2; };
    for (int y = 0; y < BOARD_WIDTH; ++y) {
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            // C1 has x = 2 and y = 0, so bands 1 and 0 give region 2; D4 lies in band 1 both ways
            // and gives 1 + 3 + 1 = 5, the block where all eight directions are tried.
            region[toSquare(x, y)] = static_cast<std::uint8_t>(1 + 3 * band(y) + band(x));
        }
    }
    return region;
}

using DirectionRow = int[DIRECTION_LIST_ROW];

// Packs the usable offsets to the front and leaves a 0 behind them, which isLegalMove takes as the
// end of the list. A1 gets 1, 10, 11, 0.
void fillDirectionList(Square s, DirectionRow& row) {
    for (int i = 0; i <= DIRECTION_COUNT; ++i) row[i] = 0;
    int n = 0;
    for (int k = 0; k < DIRECTION_COUNT; ++k) {
        if (usableDirections[s] & (1u << k)) row[n++] = DIRECTION_OFFSETS[k];
    }
}

struct DirectionListInit {
    DirectionListInit() { initDirectionLists(); }
};

// Flips the run in direction D closed by a disc of c on s, far end first.
template <int D, bool Hashed>
inline int flipDirection(Square s, Color c, Color o) {
    Color* cells = board.cells;
    Square t = s + D;
    if (cells[t] != o) return 0;
    // No bounds test is needed: the BORDER frame differs from o and so ends the walk.
    do t += D;
    while (cells[t] == o);
    if (cells[t] != c) return 0;
    int n = 0;
    // Nothing has changed up to here, so an unclosed run leaves the board and the stack alone.
    // Black on D3 in the start position meets white D4 and black D5, steps back to D4, flips it
    // and stops at D3.
    for (t -= D; t != s; t -= D) {
        cells[t] = c;
        board.flipStack[board.flipStackTop++] = static_cast<std::uint8_t>(t);
        if constexpr (Hashed) {
            board.flipXorA ^= hashKeys.flipKeyA[t];
            board.flipXorB ^= hashKeys.flipKeyB[t];
        }
        ++n;
    }
    return n;
}

template <bool Hashed, int... D>
int flipRegion([[maybe_unused]] Square s, [[maybe_unused]] Color c) {
    [[maybe_unused]] const Color o = opponent(c);
    return (flipDirection<D, Hashed>(s, c, o) + ... + 0);
}

template <bool Hashed>
using FlipCode = int (*)(Square, Color);

// The directions a square's block can hold a flip in, in the order they are examined.
template <bool Hashed>
constexpr FlipCode<Hashed> REGION_FLIPS[10] = {
    flipRegion<Hashed>,
    flipRegion<Hashed, +1, +11, +10>,
    flipRegion<Hashed, +1, +11, +10, +9, -1>,
    flipRegion<Hashed, +10, +9, -1>,
    flipRegion<Hashed, -10, -9, +1, +11, +10>,
    flipRegion<Hashed, -11, -10, -9, +1, +11, +10, +9, -1>,
    flipRegion<Hashed, -10, -11, -1, +9, +10>,
    flipRegion<Hashed, -10, -9, +1>,
    flipRegion<Hashed, -1, -11, -10, -9, +1>,
    flipRegion<Hashed, -10, -11, -1>,
};

// Hash key pairs: 64 squares x 2 colours, then the two sides.
constexpr int KEY_PAIRS = 2 * BOARD_SQUARES + 2;
constexpr int MAX_DISTANCE_FROM_ZERO = 9;
constexpr int MAX_DISTANCE_BETWEEN_PAIRS = 10;

// The two draws are separate statements so that their order is fixed; inside one expression either
// call could run first, and the same random sequence could give other keys.
std::uint32_t drawKeyWord() {
    std::uint32_t r1 = nextRandom();
    std::uint32_t r2 = nextRandom();
    return (r1 << 3) + (r2 >> 2);
}

// Looks only at the first count pairs, as the rest are not filled yet. A pair passes with 23 to 41
// set bits and 22 to 42 bits different from each earlier pair, also with that pair's words
// swapped. A duplicate differs in 0 bits, has distance 32 and is refused.
bool acceptKeyPair(const std::uint32_t (*pairs)[2], int count, std::uint32_t a, std::uint32_t b) {
    if (keyPairDistance(a, b, 0, 0) > MAX_DISTANCE_FROM_ZERO) return false;
    for (int j = 0; j < count; ++j) {
        if (keyPairDistance(a, b, pairs[j][0], pairs[j][1]) > MAX_DISTANCE_BETWEEN_PAIRS ||
            keyPairDistance(a, b, pairs[j][1], pairs[j][0]) > MAX_DISTANCE_BETWEEN_PAIRS) {
            return false;
        }
    }
    return true;
}

}  // namespace

const std::array<std::uint8_t, MAILBOX_SIZE> squareRegion = makeSquareRegions();
int directionList[MAILBOX_SIZE][DIRECTION_LIST_ROW];
static DirectionListInit directionListInit;  // usable before the computer player starts

// Corners come first and their diagonal neighbours last. The four centre squares are absent
// because they are occupied from the start, so nextLegalMove does not offer them.
const std::array<Square, MOVE_ORDER_LENGTH> defaultMoveOrder = {
    A1, H1, A8, H8, 13, 16, 31, 38, 61, 68, 83, 86, 33, 36, 63, 66, 14, 15, 41, 48,
    51, 58, 84, 85, 34, 35, 43, 46, 53, 56, 64, 65, 24, 25, 42, 47, 52, 57, 74, 75,
    23, 26, 32, 37, 62, 67, 73, 76, 12, 17, 21, 28, 71, 78, 82, 87, 22, 27, 72, 77,
};

int keyPairDistance(std::uint32_t a1, std::uint32_t b1, std::uint32_t a2, std::uint32_t b2) {
    int d = std::popcount(a1 ^ a2) + std::popcount(b1 ^ b2) - 32;
    return d < 0 ? -d : d;
}

// Does not test that s is empty; nextLegalMove does that before calling.
bool isLegalMove(Square s, Color c) {
    const Color o = opponent(c);
    const Color* cells = board.cells;
    for (const int* d = directionList[s]; *d != 0; ++d) {
        Square t = s + *d;
        if (cells[t] != o) continue;
        // t starts on the first opponent disc and advances at most five times, to the sixth; the
        // square after it decides.
        for (int step = 1; step < MAX_RUN && cells[t + *d] == o; ++step) t += *d;
        if (cells[t + *d] == c) return true;
    }
    return false;
}

// Resumes at the ply's cursor, so a search can go deeper and return here for the next move,
// provided the position has been restored. Once the order is used up, the cursor stays at the end
// and further calls give NO_MOVE.
Square nextLegalMove(Color c) {
    const int ply = board.ply;
    const Square* order = board.moveOrder[ply];
    for (int i = board.moveCursor[ply]; i < MOVE_ORDER_LENGTH; ++i) {
        Square s = order[i];
        if (board.cells[s] == EMPTY && isLegalMove(s, c)) {
            board.moveCursor[ply] = i + 1;
            return s;
        }
    }
    board.moveCursor[ply] = MOVE_ORDER_LENGTH;
    return NO_MOVE;
}

// The list belongs to the ply, not to a colour: a second call at the same ply replaces the first
// colour's moves. It also uses up the cursor that nextLegalMove works with.
void generateMoves(Color c) {
    const int ply = board.ply;
    board.moveCursor[ply] = 0;
    int n = 0;
    for (Square s = nextLegalMove(c); s != NO_MOVE; s = nextLegalMove(c))
        board.moveList[ply][n++] = s;
    board.moveList[ply][n] = NO_MOVE;
    board.moveListLength[ply] = n;
}

// Turns the discs but does not place one on s; recordMove does that. A result of 0 means that
// nothing changed.
int flipDiscs(Square s, Color c) {
    return REGION_FLIPS<false>[squareRegion[s]](s, c);
}

int flipDiscsHashed(Square s, Color c) {
    // flipDirection only XORs into these words, so a previous move's keys must be cleared first.
    board.flipXorA = 0;
    board.flipXorB = 0;
    return REGION_FLIPS<true>[squareRegion[s]](s, c);
}

namespace {

// Writes the counts for the next ply from those of the current one. Black's first move flips one
// disc: black goes from 2 to 4, white from 2 to 1.
void recordMove(Color c, Square s, int flipped) {
    const int ply = board.ply;
    board.flipCount[ply] = flipped;
    board.cells[s] = c;
    board.discCount[c][ply + 1] = board.discCount[c][ply] + flipped + 1;
    board.discCount[opponent(c)][ply + 1] = board.discCount[opponent(c)][ply] - flipped;
    board.ply = ply + 1;
}

// Expects board.ply to be lowered already, since the flip count is stored under the ply the move
// was made from.
void restoreFlipped(Color c) {
    const Color o = opponent(c);
    for (int n = board.flipCount[board.ply]; n > 0; --n) {
        board.cells[board.flipStack[--board.flipStackTop]] = o;
    }
}

}  // namespace

int makeMove(Color c, Square s, bool updateHash) {
    if (!updateHash) {
        int n = flipDiscs(s, c);
        if (n == 0) return 0;
        // The words are saved even though this path does not change them, because unmakeMove
        // reloads them. This must precede recordMove, which raises the ply.
        board.hashHistoryA[board.ply] = board.hashA;
        board.hashHistoryB[board.ply] = board.hashB;
        recordMove(c, s, n);
        return n;
    }
    int n = flipDiscsHashed(s, c);
    if (n == 0) return 0;
    board.hashHistoryA[board.ply] = board.hashA;
    board.hashHistoryB[board.ply] = board.hashB;
    // placeKey combines the new disc's key with the switch key, so one XOR adds the disc and
    // changes the side to move, while flipXor recolours the turned discs.
    board.hashA ^= board.flipXorA ^ hashKeys.placeKeyA[c][s];
    board.hashB ^= board.flipXorB ^ hashKeys.placeKeyB[c][s];
    recordMove(c, s, n);
    return n;
}

// Saves no hash words, so take it back with unmakeMoveNoHash; unmakeMove would load whatever an
// earlier move left at this ply.
int makeMoveNoHash(Color c, Square s) {
    int n = flipDiscs(s, c);
    if (n == 0) return 0;
    recordMove(c, s, n);
    return n;
}

// c is the side that made the move, not the side now to move.
void unmakeMove(Color c, Square s) {
    board.cells[s] = EMPTY;
    board.ply -= 1;
    board.hashA = board.hashHistoryA[board.ply];
    board.hashB = board.hashHistoryB[board.ply];
    restoreFlipped(c);
}

void unmakeMoveNoHash(Color c, Square s) {
    board.cells[s] = EMPTY;
    board.ply -= 1;
    restoreFlipped(c);
}

int countDiscs(Color c) {
    int n = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) n += board.cells[toSquare(x, y)] == c;
    }
    return n;
}

void computeHash(Color side) {
    std::uint32_t a = hashKeys.sideKeyA[side];
    std::uint32_t b = hashKeys.sideKeyB[side];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            Square s = toSquare(x, y);
            Color c = board.cells[s];
            if (c == BLACK || c == WHITE) {
                a ^= hashKeys.squareKeyA[c][s];
                b ^= hashKeys.squareKeyB[c][s];
            }
        }
    }
    board.hashA = a;
    board.hashB = b;
}

// Draws each pair again until it is far enough from the earlier ones, then derives the combined
// keys. The board's hash words are not updated here.
void generateHashKeys() {
    std::uint32_t pairs[KEY_PAIRS][2];
    for (int i = 0; i < KEY_PAIRS; ++i) {
        std::uint32_t a, b;
        do {
            a = drawKeyWord();
            b = drawKeyWord();
        } while (!acceptKeyPair(pairs, i, a, b));
        pairs[i][0] = a;
        pairs[i][1] = b;
    }

    HashKeys& k = hashKeys;
    for (Color c : {BLACK, WHITE}) {
        for (int s = 0; s < CELL_BLOCK_SIZE; ++s) k.squareKeyA[c][s] = k.squareKeyB[c][s] = 0;
    }
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        Square s = toSquare(i % 8, i / 8);
        k.squareKeyA[BLACK][s] = pairs[2 * i][0];
        k.squareKeyB[BLACK][s] = pairs[2 * i][1];
        k.squareKeyA[WHITE][s] = pairs[2 * i + 1][0];
        k.squareKeyB[WHITE][s] = pairs[2 * i + 1][1];
    }
    for (int s = 0; s < CELL_BLOCK_SIZE; ++s) {
        // XOR with this key removes one colour's key and adds the other's, so it serves flips both
        // ways.
        k.flipKeyA[s] = k.squareKeyA[BLACK][s] ^ k.squareKeyA[WHITE][s];
        k.flipKeyB[s] = k.squareKeyB[BLACK][s] ^ k.squareKeyB[WHITE][s];
    }
    k.sideKeyA[BLACK] = pairs[2 * BOARD_SQUARES][0];
    k.sideKeyB[BLACK] = pairs[2 * BOARD_SQUARES][1];
    k.sideKeyA[WHITE] = pairs[2 * BOARD_SQUARES + 1][0];
    k.sideKeyB[WHITE] = pairs[2 * BOARD_SQUARES + 1][1];
    k.switchKeyA = k.sideKeyA[BLACK] ^ k.sideKeyA[WHITE];
    k.switchKeyB = k.sideKeyB[BLACK] ^ k.sideKeyB[WHITE];
    for (Color c : {BLACK, WHITE}) {
        for (int s = 0; s < CELL_BLOCK_SIZE; ++s) {
            k.placeKeyA[c][s] = k.squareKeyA[c][s] ^ k.switchKeyA;
            k.placeKeyB[c][s] = k.squareKeyB[c][s] ^ k.switchKeyB;
        }
    }
}

void initDirectionLists() {
    for (Square s = 0; s < MAILBOX_SIZE; ++s) {
        if (isPlayable(s)) fillDirectionList(s, directionList[s]);
    }
}

void resetMoveOrder() {
    for (int ply = 0; ply <= MAX_PLY; ++ply) {
        for (int i = 0; i < MOVE_ORDER_LENGTH; ++i) board.moveOrder[ply][i] = defaultMoveOrder[i];
    }
}

void resetFlipStack() {
    board.flipStackTop = 0;
}

void resetBoard() {
    for (Square s = 0; s < MAILBOX_SIZE; ++s) {
        int r = s / 10, k = s % 10;
        board.cells[s] = (r == 0 || r == 9 || k == 0 || k == 9) ? BORDER : EMPTY;
    }
    board.cells[D4] = board.cells[E5] = WHITE;
    board.cells[E4] = board.cells[D5] = BLACK;
    // The start discs must be placed before this count; 4 - 4 gives ply 0.
    board.ply = countDiscs(BLACK) + countDiscs(WHITE) - 4;
    // Lets make-move keep the per-ply counts from the very first move on.
    board.discCount[BLACK][0] = countDiscs(BLACK);
    board.discCount[WHITE][0] = countDiscs(WHITE);
    computeHash(BLACK);
    resetMoveOrder();
    resetFlipStack();
}
