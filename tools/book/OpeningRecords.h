// Opening move sequences read from game records, replayed under the pass rule and turned so
// that every one starts with f5.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"

using MoveLine = std::vector<Square>;

struct RecordStats {
    int read = 0;      // sequences found in the files
    int rejected = 0;  // not replayable, or not starting from the initial position
    // One line a rejected game of a games file: "FILE game N: reason".
    std::vector<std::string> rejectedGames;
};

// The engine's notation, "f5" -> 56 (either case); NO_MOVE for anything else, which no record
// can replay.
Square parseSquare(std::string_view text);

// Plays `moves` from the initial position, each for the side to move or, when that side has
// no legal move at all, for the other side. False when a move cannot be played that way.
bool replaysLegally(const MoveLine& moves);

// The moves seen through the one symmetry of the initial position that takes the first move
// to f5.
MoveLine startingWithF5(const MoveLine& moves);

// Each reader appends the first `maxLength` moves of every replayable record, turned to start
// with f5. The error ("cannot read PATH: reason"), empty when read.
std::string readLineFile(const std::string& path, Square firstMove, int maxLength,
                         std::vector<MoveLine>& out, RecordStats& stats);
// A games file is the tagged text form or the federation's binary form (a .wtb file, or one
// with its header, and its name files beside it), chosen by the file.
std::string readGameFile(const std::string& path, int maxLength, std::vector<MoveLine>& out,
                         RecordStats& stats);
