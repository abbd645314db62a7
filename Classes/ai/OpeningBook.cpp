#include "ai/OpeningBook.h"

#include <array>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/RandomSource.h"

namespace {

constexpr int BOARD_WIDTH = 8;
constexpr int LAST_LINE = BOARD_WIDTH - 1;
constexpr int CELL_DIGITS = 3;       // BLACK 0, EMPTY 1, WHITE 2: a cell is a base-3 digit
constexpr int LINE_CONTENTS = 6561;  // 3^8 contents of a row or a column
constexpr int KEY_TABLES = 2;
constexpr int SYMMETRIES = 8;
constexpr int ROTATIONS = 4;  // the symmetries that a left-right mirror doubles
constexpr int START_DISCS = 4;
constexpr int MAX_BOOK_DEPTH = MAX_PLY;  // lines of any length a game can hold are accepted
constexpr int NO_NODE = -1;

// A random value has 31 bits; a half key is the top 16 of them.
constexpr int WORD_BITS = 32;
constexpr int RANDOM_BITS = 31;
constexpr int HALF_BITS = 16;
constexpr std::uint32_t LOW_HALF = 0xffffu;

// rowKeys[t][r][c]: key of table t for row r holding content c (column a is digit 3^0).
using RowKeys = std::uint32_t[KEY_TABLES][BOARD_WIDTH][LINE_CONTENTS];

std::uint32_t reverseBits(std::uint32_t x) {
    x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
    x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
    x = ((x >> 4) & 0x0f0f0f0fu) | ((x & 0x0f0f0f0fu) << 4);
    x = ((x >> 8) & 0x00ff00ffu) | ((x & 0x00ff00ffu) << 8);
    return (x >> 16) | (x << 16);
}

// The content of the same line read from the other end.
int mirrorContent(int content) {
    int mirrored = 0;
    for (int k = 0; k < BOARD_WIDTH; ++k) {
        mirrored = mirrored * CELL_DIGITS + content % CELL_DIGITS;
        content /= CELL_DIGITS;
    }
    return mirrored;
}

// Reversing all 32 bits of a key of content c gives the key of its mirror: the top half of
// c's key is drawn for c, the bottom half is the reversed top half drawn for the mirror.
void generateKeys(RowKeys& rowKeys, RandomSource& random) {
    std::vector<std::uint32_t> drawn(LINE_CONTENTS);
    for (auto& table : rowKeys) {
        for (auto& row : table) {
            for (std::uint32_t& value : drawn) value = random.next();
            for (int c = 0; c < LINE_CONTENTS; ++c) {
                const std::uint32_t own = drawn[c] >> (RANDOM_BITS - HALF_BITS);
                const std::uint32_t mirrored =
                    reverseBits(drawn[mirrorContent(c)]) >> (WORD_BITS - RANDOM_BITS);
                row[c] = (own << HALF_BITS) | (mirrored & LOW_HALF);
            }
        }
    }
}

int rowContent(const Color* cells, int y) {
    int content = 0;
    for (int x = LAST_LINE; x >= 0; --x) content = content * CELL_DIGITS + cells[toSquare(x, y)];
    return content;
}

int columnContent(const Color* cells, int x) {
    int content = 0;
    for (int y = LAST_LINE; y >= 0; --y) content = content * CELL_DIGITS + cells[toSquare(x, y)];
    return content;
}

// Symmetry s compares the book's positions with the board seen through it; its map takes a
// square of the stored position to the board. 0: as it stands, 1: rows in reverse order,
// 2: columns read as rows, 3: columns read as rows in reverse order; 4..7: 0..3 mirrored
// left to right (the bit-reversed keys).
constexpr std::pair<int, int> storedToBoard(int s, int x, int y) {
    if (s >= ROTATIONS) {
        x = LAST_LINE - x;
        s -= ROTATIONS;
    }
    switch (s) {
        case 0:
            return {x, y};
        case 1:
            return {x, LAST_LINE - y};
        case 2:
            return {y, x};
        default:
            return {LAST_LINE - y, x};
    }
}

using SquareMap = std::array<std::uint8_t, MAILBOX_SIZE>;

constexpr std::array<SquareMap, SYMMETRIES> SYMMETRY_MAPS = [] {
    std::array<SquareMap, SYMMETRIES> maps{};
    for (int s = 0; s < SYMMETRIES; ++s) {
        for (int y = 0; y < BOARD_WIDTH; ++y) {
            for (int x = 0; x < BOARD_WIDTH; ++x) {
                const auto [bx, by] = storedToBoard(s, x, y);
                maps[s][toSquare(x, y)] = static_cast<std::uint8_t>(toSquare(bx, by));
            }
        }
    }
    return maps;
}();

using KeyWords = std::array<std::uint32_t, KEY_TABLES>;

void symmetricKeys(const RowKeys& rowKeys, const Color* cells,
                   std::array<KeyWords, SYMMETRIES>& keys) {
    int rows[BOARD_WIDTH], columns[BOARD_WIDTH];
    for (int i = 0; i < BOARD_WIDTH; ++i) {
        rows[i] = rowContent(cells, i);
        columns[i] = columnContent(cells, i);
    }
    for (int t = 0; t < KEY_TABLES; ++t) {
        std::uint32_t k[ROTATIONS] = {};
        for (int i = 0; i < BOARD_WIDTH; ++i) {
            k[0] ^= rowKeys[t][i][rows[i]];
            k[1] ^= rowKeys[t][LAST_LINE - i][rows[i]];
            k[2] ^= rowKeys[t][i][columns[i]];
            k[3] ^= rowKeys[t][LAST_LINE - i][columns[i]];
        }
        for (int s = 0; s < ROTATIONS; ++s) {
            keys[s][t] = k[s];
            keys[s + ROTATIONS][t] = reverseBits(k[s]);
        }
    }
}

KeyWords positionKey(const RowKeys& rowKeys, const Color* cells) {
    KeyWords key{};
    for (int t = 0; t < KEY_TABLES; ++t) {
        for (int y = 0; y < BOARD_WIDTH; ++y) key[t] ^= rowKeys[t][y][rowContent(cells, y)];
    }
    return key;
}

int discsOn(const Color* cells) {
    int discs = 0;
    for (int y = 0; y < BOARD_WIDTH; ++y) {
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            const Color c = cells[toSquare(x, y)];
            discs += c == BLACK || c == WHITE;
        }
    }
    return discs;
}

// The book's own board for replaying lines, so that building never touches the game's.
class BookBoard {
  public:
    void reset() {
        for (int s = 0; s < MAILBOX_SIZE; ++s) squares[s] = isPlayable(s) ? EMPTY : BORDER;
        squares[D4] = squares[E5] = WHITE;
        squares[E4] = squares[D5] = BLACK;
        toMove = BLACK;
    }

    // Plays s for the side to move, or for the other side when it is illegal for the side
    // to move (a pass); false when neither can play it.
    bool play(Square s) {
        if (!isPlayable(s) || squares[s] != EMPTY) return false;
        Color mover = toMove;
        if (flip(s, mover) == 0) {
            mover = opponent(mover);
            if (flip(s, mover) == 0) return false;
        }
        squares[s] = mover;
        toMove = opponent(mover);
        return true;
    }

    Color lastMover() const { return opponent(toMove); }
    const Color* cells() const { return squares; }

  private:
    int flip(Square s, Color c) {
        const Color o = opponent(c);
        int flipped = 0;
        for (int d : DIRECTION_OFFSETS) {
            Square t = s + d;
            while (squares[t] == o) t += d;
            if (squares[t] != c || t == s + d) continue;
            for (t -= d; t != s; t -= d, ++flipped) squares[t] = c;
        }
        return flipped;
    }

    Color squares[MAILBOX_SIZE];
    Color toMove;
};

struct BookNode {
    KeyWords key;
    int weight;  // of the line ending here, plus the children's
    int firstChild;
    int lastChild;
    int nextSibling;
    std::uint8_t move;   // the move from the parent
    std::uint8_t mover;  // the colour that played it
    std::uint8_t depth;  // moves from the initial position
};

struct BookTree {
    std::vector<BookNode> nodes;
    std::vector<int> byDepth;  // node indices, shallowest first
    std::array<int, MAX_BOOK_DEPTH + 2>
        depthStart{};  // depth d: byDepth[depthStart[d]..depthStart[d+1])

    void clear() {
        nodes.clear();
        byDepth.clear();
        depthStart.fill(0);
    }

    int add(int parent, const KeyWords& key, Square move, Color mover, int depth) {
        const int index = static_cast<int>(nodes.size());
        nodes.push_back({key, 0, NO_NODE, NO_NODE, NO_NODE, static_cast<std::uint8_t>(move),
                         static_cast<std::uint8_t>(mover), static_cast<std::uint8_t>(depth)});
        if (parent != NO_NODE) {
            BookNode& p = nodes[parent];
            if (p.lastChild == NO_NODE)
                p.firstChild = index;
            else
                nodes[p.lastChild].nextSibling = index;
            p.lastChild = index;
        }
        return index;
    }

    // Children come after their parents, so one backward pass sums every subtree.
    void sumWeights() {
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            for (int c = nodes[i].firstChild; c != NO_NODE; c = nodes[c].nextSibling) {
                nodes[i].weight += nodes[c].weight;
            }
        }
    }

    void indexByDepth() {
        depthStart.fill(0);
        for (const BookNode& n : nodes) ++depthStart[n.depth + 1];
        std::partial_sum(depthStart.begin(), depthStart.end(), depthStart.begin());
        byDepth.assign(nodes.size(), NO_NODE);
        std::array<int, MAX_BOOK_DEPTH + 2> next = depthStart;
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
            byDepth[next[nodes[i].depth]++] = i;
    }
};

// The line being replayed, and the tree's node after each of its moves.
struct LineCursor {
    std::array<Square, MAX_BOOK_DEPTH> moves{};
    std::array<int, MAX_BOOK_DEPTH + 1> path{};
    int length = 0;
};

bool appendLine(const RowKeys& rowKeys, BookTree& tree, const BookLine& line, LineCursor& cursor,
                BookBoard& replay) {
    const int shared = line.prefixLength;
    if (shared < 0 || shared > cursor.length || line.weight < 0) return false;
    int length = shared;
    for (int k = 0; k < BOOK_MAX_SUFFIX && line.suffix[k] != 0; ++k) {
        if (length == MAX_BOOK_DEPTH) return false;
        cursor.moves[length++] = line.suffix[k];
    }
    if (length == shared || line.suffix[BOOK_MAX_SUFFIX] != 0) return false;

    replay.reset();
    for (int k = 0; k < shared; ++k) {
        if (!replay.play(cursor.moves[k])) return false;
    }
    // A new node for every move of the suffix, even where a sibling already has that move.
    for (int k = shared; k < length; ++k) {
        if (!replay.play(cursor.moves[k])) return false;
        cursor.path[k + 1] = tree.add(cursor.path[k], positionKey(rowKeys, replay.cells()),
                                      cursor.moves[k], replay.lastMover(), k + 1);
    }
    tree.nodes[cursor.path[length]].weight = line.weight;
    cursor.length = length;
    return true;
}

// The first symmetry, in the given order, under which the board is the node's position.
int matchingSymmetry(const BookNode& node, const std::array<KeyWords, SYMMETRIES>& keys,
                     const std::array<int, SYMMETRIES>& order) {
    for (int s : order) {
        if (keys[s] == node.key) return s;
    }
    return -1;
}

}  // namespace

struct OpeningBook::Tables {
    RowKeys rowKeys;
    BookTree tree;
};

OpeningBook::OpeningBook() : tables(std::make_unique<Tables>()) {}

OpeningBook::~OpeningBook() = default;

bool OpeningBook::build(RandomSource& random, std::span<const BookLine> lines) {
    const RowKeys& rowKeys = tables->rowKeys;
    BookTree& tree = tables->tree;
    generateKeys(tables->rowKeys, random);
    tree.clear();
    tree.nodes.reserve(1 + lines.size() * BOOK_MAX_SUFFIX);

    BookBoard replay;
    replay.reset();
    LineCursor cursor;
    cursor.path[0] = tree.add(NO_NODE, positionKey(rowKeys, replay.cells()), NO_MOVE, EMPTY, 0);
    for (const BookLine& line : lines) {
        if (!appendLine(rowKeys, tree, line, cursor, replay)) {
            tree.clear();
            return false;
        }
    }
    tree.sumWeights();
    tree.indexByDepth();
    return true;
}

Square OpeningBook::lookup(const Color* cells, Color colour, RandomSource& random) const {
    const BookTree& tree = tables->tree;
    const int discs = discsOn(cells);
    const bool blackToMove = discs % 2 == 0;
    if ((colour != BLACK && colour != WHITE) || (colour == BLACK) != blackToMove) return NO_MOVE;

    // A position that is its own image under several symmetries matches a node under each;
    // trying them in random order spreads its continuations over all their images.
    std::array<int, SYMMETRIES> order;
    std::iota(order.begin(), order.end(), 0);
    for (int k = 0; k < SYMMETRIES - 1; ++k) {
        std::swap(order[k], order[k + random.next() % (SYMMETRIES - k)]);
    }
    std::array<KeyWords, SYMMETRIES> keys;
    symmetricKeys(tables->rowKeys, cells, keys);

    std::array<int, MAILBOX_SIZE> totals{};
    const int depth = discs - START_DISCS;
    if (depth >= 0 && depth <= MAX_BOOK_DEPTH) {
        for (int i = tree.depthStart[depth]; i < tree.depthStart[depth + 1]; ++i) {
            const BookNode& node = tree.nodes[tree.byDepth[i]];
            const int s = matchingSymmetry(node, keys, order);
            if (s < 0) continue;
            // The keys leave out the side to move: a node reached through a pass continues
            // with the other side's moves, which are no answer for this colour.
            for (int c = node.firstChild; c != NO_NODE; c = tree.nodes[c].nextSibling) {
                const BookNode& child = tree.nodes[c];
                if (child.mover == colour) totals[SYMMETRY_MAPS[s][child.move]] += child.weight;
            }
        }
    }

    const int sum = std::accumulate(totals.begin(), totals.end(), 0);
    if (sum < 1) return NO_MOVE;
    int draw = static_cast<int>(random.next() % static_cast<std::uint32_t>(sum));
    for (Square s = A1; s <= H8; ++s) {
        draw -= totals[s];
        if (draw < 0) return s;
    }
    return NO_MOVE;
}

BookKey OpeningBook::key(const Color* cells) const {
    const KeyWords key = positionKey(tables->rowKeys, cells);
    return {key[0], key[1]};
}

int OpeningBook::nodeCount() const {
    return static_cast<int>(tables->tree.nodes.size());
}
