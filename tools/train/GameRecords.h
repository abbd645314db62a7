// Game records for training: the tagged text form of the tournament archives read, replayed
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
};

struct RecordStats {
    int read = 0;
    int broken = 0;          // a move that neither side can play there, or no moves at all
    int resultMismatch = 0;  // a finished game whose stated result is not its final board
    int duplicates = 0;      // the same moves as an earlier game, up to the start's symmetry
    int kept = 0;
    int finished = 0;    // of those kept: neither side can move at the end
    int validation = 0;  // of those kept: in the validation split
};

// Appends the games of one file in the tagged text form, unchecked.
void parseTaggedGames(std::string_view text, std::vector<GameRecord>& out);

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

}  // namespace train
