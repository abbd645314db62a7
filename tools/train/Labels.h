// Labelled positions: a position of a game with the exact final margin of that game from
// there on, from the viewpoint of the side to move. A file of them:
//
//   8 bytes "RVLABEL1", u32 record count, then the records as below (little-endian).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GameRecords.h"

namespace train {

enum class LabelKind : std::uint8_t {
    solved = 1,      // solved exactly at this position
    propagated = 2,  // an earlier position: the value of its game's first solved position
    finished = 3,    // the game ended before a solvable position: its final margin
};

#pragma pack(push, 1)
struct LabelRecord {
    std::uint64_t black;
    std::uint64_t white;
    std::uint32_t game;  // index of the game in the games file
    std::uint8_t side;   // BLACK or WHITE to move
    std::int8_t score;   // final margin for the side to move, -64..64
    LabelKind kind;
    std::uint8_t validation;
};
#pragma pack(pop)
static_assert(sizeof(LabelRecord) == 24);

inline GamePosition positionOf(const LabelRecord& r) {
    return GamePosition::fromDiscs(r.black, r.white, r.side);
}

// The positions of a game at which its side to move has a move: the position before each
// listed move, with the side that plays it.
struct GameMove {
    GamePosition position;
    Square move;
};
std::vector<GameMove> gamePositions(const std::vector<Square>& moves);

// The plan of one game's labels: which positions an exact solver must solve (the first with
// at most `solveEmpties` empty squares and every one after it), or the final margin when
// the game ends before that. Empty when the game stops before both.
struct LabelPlan {
    std::vector<GameMove> positions;
    int firstSolved = -1;  // index into positions, -1 when none is solved
    bool finishedEarly = false;
    int finalMarginForBlack = 0;
};
LabelPlan planLabels(const std::vector<Square>& moves, int solveEmpties);

// Labels from a plan and the solved scores (one per position from firstSolved on, for the
// side to move there).
std::vector<LabelRecord> labelsFromPlan(const LabelPlan& plan, const std::vector<int>& solved,
                                        std::uint32_t game, bool validation);

// 11 million records: more than every position of the game records.
constexpr std::size_t MAX_LABEL_FILE_BYTES = std::size_t{256} << 20;
bool writeLabelFile(const std::string& path, const std::vector<LabelRecord>& records);
bool readLabelFile(const std::string& path, std::vector<LabelRecord>& records);

}  // namespace train
