// Positions solved exactly together with every legal move's exact value, kept as text so that
// a run can be checked by eye. A directory of them holds settings.txt (the settings of the run
// that made it) and chunk-NNNNN.txt files, each:
//
//   one line per position:  BOARD SIDE EXACT MOVE=VALUE ...
//     BOARD  64 characters a1, b1, ..., h8: 'X' black, 'O' white, '-' empty
//     SIDE   'X' or 'O', the side to move (it has a legal move)
//     EXACT  the exact final margin for the side to move, -64..64
//     MOVE=VALUE  each legal move once ("d3=-4"): the side to move's exact margin after it
//   last line:  end COUNT   (the number of position lines, so that a cut file is seen)
//
// EXACT is the best of the move values. A reader refuses anything else, naming the file, the
// line and the fault.
#pragma once

#include <string>
#include <vector>

#include "engine/GamePosition.h"

namespace train {

struct MoveValue {
    Square move = NO_MOVE;
    int exact = 0;
    friend bool operator==(const MoveValue&, const MoveValue&) = default;
};

struct SolvedPosition {
    GamePosition position;
    int exact = 0;
    std::vector<MoveValue> moves;  // in square order
    friend bool operator==(const SolvedPosition&, const SolvedPosition&) = default;
};

class SolvedFile {
  public:
    static constexpr int POSITIONS_PER_CHUNK = 16;

    static std::string encode(const std::vector<SolvedPosition>& positions);
    // The positions of `text` appended to `out`; the error ("" when read) names the line and
    // the fault, and nothing is appended then.
    static std::string decode(const std::string& text, std::vector<SolvedPosition>& out);

    // Written under a temporary name and renamed, so that a file of this name is complete.
    static bool write(const std::string& path, const std::vector<SolvedPosition>& positions);
    // The error names the path.
    static std::string read(const std::string& path, std::vector<SolvedPosition>& out);

    static std::string chunkPath(const std::string& dir, int chunk);
    // Every chunk of `dir` in order (chunk-00000.txt on, none missing), each position with the
    // `empties` of settings.txt; the error names the file and the fault.
    static std::string readDirectory(const std::string& dir, std::vector<SolvedPosition>& out,
                                     int& empties);
};

}  // namespace train
