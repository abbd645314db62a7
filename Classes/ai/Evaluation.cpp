#include "ai/Evaluation.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ai/EvalStages.h"
#include "ai/PatternTables.h"
#include "engine/Board.h"

namespace {

// Black's index of use U, straight from the cells (their codes are black's digits).
template <int U>
inline int useIndex(const Color* cells) {
    constexpr int length = PATTERN_USES[U].length;
    return [cells]<std::size_t... K>(std::index_sequence<K...>) {
        int index = 0;
        ((index = index * DIGIT_BASE + cells[PATTERN_USES[U].squares[length - 1 - K]]), ...);
        return index;
    }(std::make_index_sequence<length>{});
}

// White reads the same tables from their far end: entry 3^n - 1 - i is the index with the
// colours exchanged.
template <Color Side, int U>
inline int lookup(const EvalStage& record, const Color* cells) {
    constexpr int table = PATTERN_USES[U].table;
    if constexpr (Side == BLACK) {
        return record.tables[table][useIndex<U>(cells)];
    } else {
        return record.swappedTables[table][-useIndex<U>(cells)];
    }
}

template <Color Side>
inline int patternSum(const EvalStage& record, const Color* cells) {
    return [&]<std::size_t... U>(std::index_sequence<U...>) {
        return (lookup<Side, U>(record, cells) + ...);
    }(std::make_index_sequence<PATTERN_USE_COUNT>{});
}

// From the block, as lookupOwn below; white's entry 3^n - 1 - i is black's with the colours
// exchanged.
template <Color Side, int U>
inline int lookupIndex(const EvalStage& record, const std::uint16_t* index) {
    constexpr TableShape shape = TABLE_SHAPES[PATTERN_USES[U].table];
    if constexpr (Side == BLACK) {
        return record.block[shape.offset + index[U]];
    } else {
        return record.block[shape.offset + shape.entries - 1 - index[U]];
    }
}

template <Color Side>
inline int indexSum(const EvalStage& record, const std::uint16_t* index) {
    return [&]<std::size_t... U>(std::index_sequence<U...>) {
        return (lookupIndex<Side, U>(record, index) + ...);
    }(std::make_index_sequence<PATTERN_USE_COUNT>{});
}

// From the block with the table's offset known when compiled: one pointer for all 46 reads,
// which leaves the registers to the sum.
template <int U>
inline int lookupOwn(const EvalStage& record, const std::uint16_t* index) {
    return record.block[TABLE_SHAPES[PATTERN_USES[U].table].offset + index[U]];
}

inline int ownIndexSum(const EvalStage& record, const std::uint16_t* index) {
    return [&]<std::size_t... U>(std::index_sequence<U...>) {
        return (lookupOwn<U>(record, index) + ...);
    }(std::make_index_sequence<PATTERN_USE_COUNT>{});
}

// Everything around the pattern sum, which `sum(record)` gives for the side evaluated.
template <typename Sum>
inline int evaluateWith(Color c, int ply, int blackDiscs, int whiteDiscs, Sum sum) {
    if (blackDiscs == 0) return c == BLACK ? -WIPEOUT_SCORE : WIPEOUT_SCORE;
    if (whiteDiscs == 0) return c == BLACK ? WIPEOUT_SCORE : -WIPEOUT_SCORE;

    const EvaluationData& data = evaluationData();
    const int r = data.plyRecord[ply];
    const EvalStage& record = data.stages[r];
    if (!record.prepared && !prepareStage(r)) return 0;

    const int constant = ply % 2 == 0 ? record.evenConstant : record.oddConstant;
    // The sum saturates instead of wrapping at 16 bits, so no tables can turn a large estimate
    // into one of the other sign, nor make it reach the scores the search reads as a finished
    // game's.
    return std::clamp<int>(constant + sum(record), -MAX_STATIC_SCORE, MAX_STATIC_SCORE);
}

}  // namespace

int evaluatePosition(const BoardState& board, Color c) {
    const int ply = board.ply;
    if (static_cast<unsigned>(ply) > static_cast<unsigned>(MAX_PLY)) return 0;
    return evaluateWith(c, ply, board.discCount[BLACK][ply], board.discCount[WHITE][ply],
                        [&board, c](const EvalStage& record) {
                            return c == BLACK ? patternSum<BLACK>(record, board.cells)
                                              : patternSum<WHITE>(record, board.cells);
                        });
}

int evaluateIndices(Color c, int ply, const std::uint16_t* index, int blackDiscs,
                    int whiteDiscs) {
    if (static_cast<unsigned>(ply) > static_cast<unsigned>(MAX_PLY)) return 0;
    return evaluateWith(c, ply, blackDiscs, whiteDiscs, [c, index](const EvalStage& record) {
        return c == BLACK ? indexSum<BLACK>(record, index) : indexSum<WHITE>(record, index);
    });
}

int finalScoreOfCounts(int own, int other) {
    if (own > other) return GAME_OVER_SCORE + (BOARD_SQUARES - 2 * other);
    if (own < other) return -(GAME_OVER_SCORE + (BOARD_SQUARES - 2 * own));
    return 0;
}

int finalScore(const BoardState& board, Color c) {
    return finalScoreOfCounts(board.discCount[c][board.ply], board.discCount[opponent(c)][board.ply]);
}

int evaluateLeaf(const BoardState& board, Color c) {
    return board.ply == MAX_PLY ? finalScore(board, c) : evaluatePosition(board, c);
}

int leafOfOwnIndices(int ply, const std::uint16_t* ownIndex, int ownDiscs, int otherDiscs) {
    if (ply == MAX_PLY) return finalScoreOfCounts(ownDiscs, otherDiscs);
    if (static_cast<unsigned>(ply) > static_cast<unsigned>(MAX_PLY)) return 0;
    // Black's own view is its plain one: the same checks, record and bounds as for black.
    return evaluateWith(BLACK, ply, ownDiscs, otherDiscs, [ownIndex](const EvalStage& record) {
        return ownIndexSum(record, ownIndex);
    });
}

int leafOfIndices(Color c, int ply, const std::uint16_t* index, int blackDiscs, int whiteDiscs) {
    if (ply == MAX_PLY) {
        return c == BLACK ? finalScoreOfCounts(blackDiscs, whiteDiscs)
                          : finalScoreOfCounts(whiteDiscs, blackDiscs);
    }
    return evaluateIndices(c, ply, index, blackDiscs, whiteDiscs);
}
