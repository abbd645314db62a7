// Game records for training: the tournament archives read (the tagged text form or the
// federation's binary files, records/WthorFile.h), replayed
// under the pass rule, checked against their stated result, turned to start with f5, freed
// of duplicates and split into training and validation games by a hash of the moves.
//
// The games file that the later steps read, one game a line after '#' comment lines:
//
//   <16 hex digits: hash of the moves> <T or V> <black discs>-<white discs>, or ?> <moves>
//
// moves as concatenated square names without passes ("f5d6c3..."), lines in hash order, so
// that every leading part of the file is an unbiased sample of the games.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GamePosition.h"

namespace train {

struct GameRecord {
    std::vector<Square> moves;  // in playing order, passes left out
    int blackDiscs = -1;        // the stated result; -1 when the record has none
    int whiteDiscs = -1;
    std::uint64_t hash = 0;
    bool validation = false;
    // Where a game of the archives comes from; empty in a games file.
    std::string tournament, black, white;
    int year = 0;
    std::string file;
    int number = 0;      // in its file, from 1
    std::string damage;  // why the reader could take no moves, "" when it could
    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

struct RecordStats {
    int read = 0;
    int broken = 0;          // a move that neither side can play there, or no moves at all
    int resultMismatch = 0;  // a finished game whose stated result is not its final board
    int duplicates = 0;      // the same moves as an earlier game, up to the start's symmetry
    int kept = 0;
    int finished = 0;    // of those kept: neither side can move at the end
    int validation = 0;  // of those kept: in the validation split
    // One line a broken game that its reader numbered: "FILE game N: reason".
    std::vector<std::string> brokenGames;
};

// Appends the games of one file in the tagged text form, unchecked; `file` names them.
void parseTaggedGames(std::string_view text, std::vector<GameRecord>& out,
                      const std::string& file = {});

enum class ReplayStatus { finished, unfinished, broken };

struct Replay {
    ReplayStatus status = ReplayStatus::broken;
    int movesPlayed = 0;
    GamePosition end;
};

Replay replayMoves(const std::vector<Square>& moves);

// 64-bit hash of a move sequence; the same for the same moves on every machine.
std::uint64_t movesHash(const std::vector<Square>& moves);
// One game in ten goes to validation, chosen by its hash.
bool isValidationHash(std::uint64_t hash);

// Checks, turns, deduplicates and splits; the result is in hash order.
std::vector<GameRecord> cleanRecords(std::vector<GameRecord> raw, RecordStats& stats);

std::string gamesFileLine(const GameRecord& game);
bool parseGamesFileLine(std::string_view line, GameRecord& game);
bool writeGamesFile(const std::string& path, const std::vector<GameRecord>& games,
                    const std::string& header);
// The games of a games file; the error ("" when read) names the file and the reason.
std::string readGamesFile(const std::string& path, std::vector<GameRecord>& games);

// A records file (a tournament archive of tagged games) whole; the error as above.
constexpr std::size_t MAX_RECORDS_FILE_BYTES = std::size_t{32} << 20;  // a year's: 4 MB at most
std::string readRecordsFile(const std::string& path, std::string& text);

// Appends the games of a records file in either form, chosen by the file (a .wtb file or one
// with its header is binary, with its name files beside it); the faults that leave a game its
// moves go to `notes`. The error as above, and nothing appended, when the file is refused.
std::string readArchiveGames(const std::string& path, std::vector<GameRecord>& out,
                             std::vector<std::string>& notes);

}  // namespace train
