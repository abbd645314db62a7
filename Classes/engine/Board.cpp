/*
 * Finds legal moves on a mailbox board, plays them and takes them back, with disc counts and hash
 * words kept per ply. A move runs the flip code chosen by its square's region, which pushes the
 * flipped squares on flipStack; recordMove then stores their number at the current ply and steps
 * to the next. Taking back steps down first and pops that many squares, so moves must be undone in
 * reverse order, with the same colour and square. Both colours share one move list and one cursor
 * per ply, so generating for one side replaces the other's list.
 */
#include "engine/Board.h"

#include <algorithm>
#include <bit>

#include "engine/RandomSource.h"

// The constructor reads defaultMoveOrder, which is defined further down. That works because the
// table is constant-initialized, before any constructor of a global runs.
BoardState board;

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
            // Square g3 has x = 6 and y = 2, so bands 2 and 1, which gives region 1 + 3 * 1 + 2 =
            // 6.
            region[toSquare(x, y)] = static_cast<std::uint8_t>(1 + 3 * band(y) + band(x));
        }
    }
    return region;
}

// Flips the run in direction D closed by a disc of c on s, far end first.
template <int D, bool Hashed>
inline int flipDirection(BoardState& board, Square s, Color c, Color o) {
    Color* cells = board.cells;
    Square t = s + D;
    if (cells[t] != o) return 0;
    // The frame's BORDER cells match neither colour, so a run that reaches the edge ends here and
    // fails the test below without any coordinate check.
    do t += D;
    while (cells[t] == o);
    if (cells[t] != c) return 0;
    int n = 0;
    // Walks back from the closing disc and stops before s. The square s is still empty afterwards;
    // recordMove fills it.
    for (t -= D; t != s; t -= D) {
        cells[t] = c;
        board.flipStack[board.flipStackTop++] = static_cast<std::uint8_t>(t);
        if constexpr (Hashed) {
            // A flip key is the XOR of the square's black and white keys, so one XOR removes the
            // old colour and adds the new one.
            board.flipXorA ^= board.keys.flipKeyA[t];
            board.flipXorB ^= board.keys.flipKeyB[t];
        }
        ++n;
    }
    return n;
}

// Adds up the flips of the listed directions. The final 0 gives the frame's empty list a value, so
// a move on region 0 flips nothing and counts as illegal.
template <bool Hashed, int... D>
int flipRegion([[maybe_unused]] BoardState& board, [[maybe_unused]] Square s,
               [[maybe_unused]] Color c) {
    [[maybe_unused]] const Color o = opponent(c);
    return (flipDirection<D, Hashed>(board, s, c, o) + ... + 0);
}

template <bool Hashed>
using FlipCode = int (*)(BoardState&, Square, Color);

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

// The two draws are separate statements because the order of two calls within one expression is
// unspecified, and the same random sequence must give the same keys.
std::uint32_t drawKeyWord(RandomSource& random) {
    std::uint32_t r1 = random.next();
    std::uint32_t r2 = random.next();
    return (r1 << 3) + (r2 >> 2);
}

// Accepts a pair that has 23 to 41 set bits and differs from each earlier pair in 22 to 42 bits,
// also with the earlier pair's words swapped. A repeated pair differs in 0 bits, has distance 32
// and is refused.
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

const std::array<Square, MOVE_ORDER_LENGTH> defaultMoveOrder = {
    A1, H1, A8, H8, 13, 16, 31, 38, 61, 68, 83, 86, 33, 36, 63, 66, 14, 15, 41, 48,
    51, 58, 84, 85, 34, 35, 43, 46, 53, 56, 64, 65, 24, 25, 42, 47, 52, 57, 74, 75,
    23, 26, 32, 37, 62, 67, 73, 76, 12, 17, 21, 28, 71, 78, 82, 87, 22, 27, 72, 77,
};

int keyPairDistance(std::uint32_t a1, std::uint32_t b1, std::uint32_t a2, std::uint32_t b2) {
    int d = std::popcount(a1 ^ a2) + std::popcount(b1 ^ b2) - 32;
    return d < 0 ? -d : d;
}

BoardState::BoardState() {
    resetBoard();
}

// Tests only whether a run would be closed, not whether s is empty; nextLegalMove checks that
// first.
bool BoardState::isLegalMove(Square s, Color c) const {
    const Color o = opponent(c);
    for (const int* d = directionList[s].data(); *d != 0; ++d) {
        Square t = s + *d;
        if (cells[t] != o) continue;
        // From a1 eastwards t starts on b1 and takes at most five more steps, to g1, so the
        // closing disc is looked for on h1 at the latest.
        for (int step = 1; step < MAX_RUN && cells[t + *d] == o; ++step) t += *d;
        if (cells[t + *d] == c) return true;
    }
    return false;
}

// Resumes at the cursor of this ply, so repeated calls hand out the moves one at a time. The
// cursor must be set to 0 before the first call; once the order is used up, further calls return
// NO_MOVE.
Square BoardState::nextLegalMove(Color c) {
    const Square* order = moveOrder[ply];
    for (int i = moveCursor[ply]; i < MOVE_ORDER_LENGTH; ++i) {
        Square s = order[i];
        if (cells[s] == EMPTY && isLegalMove(s, c)) {
            moveCursor[ply] = i + 1;
            return s;
        }
    }
    moveCursor[ply] = MOVE_ORDER_LENGTH;
    return NO_MOVE;
}

void BoardState::generateMoves(Color c) {
    moveCursor[ply] = 0;
    int n = 0;
    for (Square s = nextLegalMove(c); s != NO_MOVE; s = nextLegalMove(c)) moveList[ply][n++] = s;
    moveList[ply][n] = NO_MOVE;
    moveListLength[ply] = n;
}

int BoardState::flipDiscs(Square s, Color c) {
    return REGION_FLIPS<false>[squareRegion[s]](*this, s, c);
}

// The directions add their keys to the XOR words one after another, so both must start at 0.
int BoardState::flipDiscsHashed(Square s, Color c) {
    flipXorA = 0;
    flipXorB = 0;
    return REGION_FLIPS<true>[squareRegion[s]](*this, s, c);
}

namespace {

// Must run after the flips and before ply changes. The counts go to the next ply and leave this
// one's intact, so an undo need not restore them: from 2 against 2, a move with one flip records 4
// against 1.
void recordMove(BoardState& board, Color c, Square s, int flipped) {
    const int ply = board.ply;
    board.flipCount[ply] = flipped;
    board.cells[s] = c;
    board.discCount[c][ply + 1] = board.discCount[c][ply] + flipped + 1;
    board.discCount[opponent(c)][ply + 1] = board.discCount[opponent(c)][ply] - flipped;
    board.ply = ply + 1;
}

// Expects ply to be lowered already, because the flip count is stored under the ply the move was
// made from. Here c is the mover, so the popped squares return to the opponent.
void restoreFlipped(BoardState& board, Color c) {
    const Color o = opponent(c);
    for (int n = board.flipCount[board.ply]; n > 0; --n) {
        board.cells[board.flipStack[--board.flipStackTop]] = o;
    }
}

}  // namespace

// Returns the number of flips, or 0 with cells, ply and saved hashes untouched. Without updateHash
// the hash words stay those of the position before the move, but they are still saved, so
// unmakeMove works either way.
int BoardState::makeMove(Color c, Square s, bool updateHash) {
    if (!updateHash) {
        int n = flipDiscs(s, c);
        if (n == 0) return 0;
        hashHistoryA[ply] = hashA;
        hashHistoryB[ply] = hashB;
        recordMove(*this, c, s, n);
        return n;
    }
    int n = flipDiscsHashed(s, c);
    if (n == 0) return 0;
    hashHistoryA[ply] = hashA;
    hashHistoryB[ply] = hashB;
    // The place key already contains the switch key, so this one XOR adds the new disc and changes
    // the side to move.
    hashA ^= flipXorA ^ keys.placeKeyA[c][s];
    hashB ^= flipXorB ^ keys.placeKeyB[c][s];
    recordMove(*this, c, s, n);
    return n;
}

// Saves no hash words, so it must be paired with unmakeMoveNoHash; unmakeMove would load whatever
// the history held at this ply.
int BoardState::makeMoveNoHash(Color c, Square s) {
    int n = flipDiscs(s, c);
    if (n == 0) return 0;
    recordMove(*this, c, s, n);
    return n;
}

void BoardState::unmakeMove(Color c, Square s) {
    cells[s] = EMPTY;
    ply -= 1;
    hashA = hashHistoryA[ply];
    hashB = hashHistoryB[ply];
    restoreFlipped(*this, c);
}

void BoardState::unmakeMoveNoHash(Color c, Square s) {
    cells[s] = EMPTY;
    ply -= 1;
    restoreFlipped(*this, c);
}

int BoardState::countDiscs(Color c) const {
    int n = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) n += cells[toSquare(x, y)] == c;
    }
    return n;
}

void BoardState::recordDiscCounts() {
    discCount[BLACK][ply] = countDiscs(BLACK);
    discCount[WHITE][ply] = countDiscs(WHITE);
}

void BoardState::computeHash(Color side) {
    std::uint32_t a = keys.sideKeyA[side];
    std::uint32_t b = keys.sideKeyB[side];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            Square s = toSquare(x, y);
            Color c = cells[s];
            if (c == BLACK || c == WHITE) {
                a ^= keys.squareKeyA[c][s];
                b ^= keys.squareKeyB[c][s];
            }
        }
    }
    hashA = a;
    hashB = b;
}

HashKeys drawHashKeys(RandomSource& random) {
    std::uint32_t pairs[KEY_PAIRS][2];
    for (int i = 0; i < KEY_PAIRS; ++i) {
        std::uint32_t a, b;
        // Redraws both words until the pair is far enough from the i pairs already stored.
        do {
            a = drawKeyWord(random);
            b = drawKeyWord(random);
        } while (!acceptKeyPair(pairs, i, a, b));
        pairs[i][0] = a;
        pairs[i][1] = b;
    }

    HashKeys k{};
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
    return k;
}

void BoardState::resetMoveOrder() {
    for (int p = 0; p <= MAX_PLY; ++p) {
        for (int i = 0; i < MOVE_ORDER_LENGTH; ++i) moveOrder[p][i] = defaultMoveOrder[i];
    }
}

void BoardState::resetFlipStack() {
    flipStackTop = 0;
}

void BoardState::resetBoard() {
    for (Square s = 0; s < MAILBOX_SIZE; ++s) {
        int r = s / 10, k = s % 10;
        cells[s] = (r == 0 || r == 9 || k == 0 || k == 9) ? BORDER : EMPTY;
    }
    cells[D4] = cells[E5] = WHITE;
    cells[E4] = cells[D5] = BLACK;
    // The start position has four discs, so this gives 0, the index used for the counts below.
    ply = countDiscs(BLACK) + countDiscs(WHITE) - 4;
    // Lets make-move keep the per-ply counts from the very first move on.
    discCount[BLACK][0] = countDiscs(BLACK);
    discCount[WHITE][0] = countDiscs(WHITE);
    computeHash(BLACK);
    resetMoveOrder();
    resetFlipStack();
}

// The move lists, flip stack contents and histories are not copied, so the copy can take back only
// moves made on it afterwards.
void BoardState::copyPosition(const BoardState& other) {
    std::copy_n(other.cells, CELL_BLOCK_SIZE, cells);
    ply = other.ply;
    if (ply >= 0 && ply < PLY_ROWS) {
        for (Color c : {BLACK, WHITE}) discCount[c][ply] = other.discCount[c][ply];
    }
    hashA = other.hashA;
    hashB = other.hashB;
    keys = other.keys;
    resetFlipStack();
}
