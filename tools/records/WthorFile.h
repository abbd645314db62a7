// The French Othello Federation's own game database, as users download it: yearly games files
// (WTH_YYYY.wtb) and, in the same folder, the player names (WTHOR.JOU) and the tournament names
// (WTHOR.TRN). All little-endian, each file opening with a 16-byte header:
//
//   byte 0..3   century, year, month, day the file was made
//   byte 4..7   uint32 number of games (games file)
//   byte 8..9   uint16 number of names (name files)
//   byte 10..11 uint16 the games' year
//   byte 12     board size, 8 (games file); the size of one name, 20 or 26 (name files)
//   byte 13..15 game type, depth of the theoretical score, reserved
//
// then 68 bytes a game: uint16 tournament, black player and white player numbers, black's
// discs at the end (empties counted for the winner), black's theoretical score, and 60 move
// bytes, each 10 x row + column (a1 = 11, h8 = 88: the engine's own square codes), 0 after
// the last move; passes are not listed. A name file holds fixed-size Latin-1 names padded with
// NUL bytes, numbered from 0; a longer name is cut to fit with its NUL ("Championnat de
// France - 1984" of the text form is "Championnat de France - 1" here).
//
// A file whose header is unusable, or whose game count disagrees with its size, is refused. A
// damaged game (cut off by the end of the file, a move byte that is no square, a move after
// the end) keeps its place and number but no moves, with the damage said, so that the replay
// that follows skips and counts it as it does a text game with an unreadable move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace records {

// A year's games file: 9,113 games (620 KB) in the largest year so far.
constexpr std::size_t MAX_WTHOR_GAMES_BYTES = std::size_t{32} << 20;
// A name file: at most 65,535 names of 26 bytes.
constexpr std::size_t MAX_WTHOR_NAMES_BYTES = std::size_t{2} << 20;
constexpr std::size_t PLAYER_NAME_BYTES = 20;
constexpr std::size_t TOURNAMENT_NAME_BYTES = 26;
constexpr const char* PLAYERS_FILE_NAME = "WTHOR.JOU";
constexpr const char* TOURNAMENTS_FILE_NAME = "WTHOR.TRN";

struct WthorGame {
    int number = 0;                        // in its file, from 1
    std::string tournament, black, white;  // "" when the number is not in the name file
    int year = 0;                          // the file's
    int blackDiscs = -1;                   // black's discs at the end; -1 when the byte is over 64
    std::vector<Square> moves;             // in playing order, passes left out; none when damaged
    std::string damage;  // why the game has no moves ("move 7 is byte 99, no square")
};

class WthorFile {
  public:
    // A games file with the name files of its folder.
    static WthorFile read(const std::string& path);
    // The same from bytes already read; the paths only name them in messages.
    static WthorFile parse(const std::string& path, std::span<const std::uint8_t> games,
                           std::span<const std::uint8_t> players,
                           std::span<const std::uint8_t> tournaments,
                           const std::string& playersPath = PLAYERS_FILE_NAME,
                           const std::string& tournamentsPath = TOURNAMENTS_FILE_NAME);

    explicit operator bool() const { return error_.empty(); }
    // Why the file was refused ("cannot read PATH: reason"), else empty.
    const std::string& error() const { return error_; }
    // Every game of the file, damaged ones with no moves.
    const std::vector<WthorGame>& games() const { return games_; }
    // Faults that leave a game its moves, one a line, "PATH game N: fault": a name number
    // not in its name file (the name is left empty), a disc count over 64 (no result).
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    std::string error_;
    std::vector<WthorGame> games_;
    std::vector<std::string> problems_;
};

// Whether a path holds a games file of this layout: named *.wtb (any case), or a regular file
// whose header gives board size 8 and a game count that its size agrees with.
bool isWthorGamesFile(const std::string& path);

}  // namespace records
