#include "ai/LastFlips.h"

#include "engine/Bitboard.h"

namespace {

using lastflips::LINE;
using lastflips::PATTERNS;

// Flips along one line of up to eight squares when a disc is placed at position p and the
// mover owns the positions set in `pattern` (every other position of the line being the
// opponent's, or off the line, which holds no mover's disc either and so ends with no flip).
constexpr int lineFlips(int p, unsigned pattern) {
    int flips = 0;
    for (int step : {-1, 1}) {
        int run = 0;
        for (int q = p + step; q >= 0 && q < LINE; q += step) {
            if (pattern & (1u << q)) {
                flips += run;
                break;
            }
            ++run;
        }
    }
    return flips;
}

constexpr auto makeLineFlipTable() {
    std::array<std::array<std::uint8_t, PATTERNS>, LINE> table{};
    for (int p = 0; p < LINE; ++p) {
        for (unsigned pattern = 0; pattern < PATTERNS; ++pattern) {
            table[p][pattern] = static_cast<std::uint8_t>(lineFlips(p, pattern));
        }
    }
    return table;
}

constexpr auto LINE_FLIPS_BY_PLACE = makeLineFlipTable();

constexpr std::uint64_t MAIN_DIAGONAL = 0x8040201008040201ull;  // a1..h8
constexpr std::uint64_t ANTI_DIAGONAL = 0x0102040810204080ull;  // h1..a8

// The diagonal through (x, y) in the direction of a1-h8, as a mask.
constexpr std::uint64_t mainDiagonalThrough(int x, int y) {
    const int shift = 8 * (y - x);
    return shift >= 0 ? MAIN_DIAGONAL << shift : MAIN_DIAGONAL >> -shift;
}

// The diagonal through (x, y) in the direction of h1-a8, as a mask.
constexpr std::uint64_t antiDiagonalThrough(int x, int y) {
    const int shift = 8 * (x + y - 7);
    return shift >= 0 ? ANTI_DIAGONAL << shift : ANTI_DIAGONAL >> -shift;
}

// Both diagonals hold at most one square per column, so the sum of a diagonal's bits over
// all rows lands in the top byte indexed by column.
constexpr unsigned gatherByColumn(std::uint64_t bits) {
    return static_cast<unsigned>((bits * FILE_A) >> 56);
}

template <int X, int Y>
int countLastFlipsAt(std::uint64_t mover) {
    constexpr std::uint64_t mainMask = mainDiagonalThrough(X, Y);
    constexpr std::uint64_t antiMask = antiDiagonalThrough(X, Y);
    const unsigned row = static_cast<unsigned>(mover >> (8 * Y)) & 0xff;
    const unsigned column = columnBits(mover, X);
    const unsigned mainLine = gatherByColumn(mover & mainMask);
    const unsigned antiLine = gatherByColumn(mover & antiMask);
    return LINE_FLIPS_BY_PLACE[X][row] + LINE_FLIPS_BY_PLACE[Y][column] +
           LINE_FLIPS_BY_PLACE[X][mainLine] + LINE_FLIPS_BY_PLACE[X][antiLine];
}

template <int I>
constexpr LastFlipCounter counterFor() {
    constexpr Square s = A1 + I;
    if constexpr (!isPlayable(s)) {
        return nullptr;
    } else {
        return &countLastFlipsAt<squareColumn(s), squareRow(s)>;
    }
}

template <std::size_t... I>
constexpr std::array<LastFlipCounter, LAST_FLIP_TABLE_SIZE> makeLastFlipTable(
    std::index_sequence<I...>) {
    return {counterFor<static_cast<int>(I)>()...};
}

}  // namespace

namespace lastflips {

alignas(bitmoves::CACHE_LINE) const std::array<std::array<std::uint8_t, PATTERNS>, LINE>
    LINE_FLIPS = LINE_FLIPS_BY_PLACE;

alignas(bitmoves::CACHE_LINE) const std::array<SquareLines, BOARD_SQUARES> SQUARE_LINES = [] {
    std::array<SquareLines, BOARD_SQUARES> lines{};
    for (int i = 0; i < BOARD_SQUARES; ++i) {
        const int x = i % LINE, y = i / LINE;
        lines[i] = {mainDiagonalThrough(x, y), antiDiagonalThrough(x, y),
                    static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
    }
    return lines;
}();

}  // namespace lastflips

const std::array<LastFlipCounter, LAST_FLIP_TABLE_SIZE> lastFlipTable =
    makeLastFlipTable(std::make_index_sequence<LAST_FLIP_TABLE_SIZE>{});
