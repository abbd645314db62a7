/*
 * Turns a games file and its two name files into a list of games with their names filled in.
 * read() loads the three files and hands their bytes to parse(), which decodes the names first,
 * then checks the games header against the file's size, and only then walks the fixed-size
 * records. Faults are kept at three levels: an error refuses the whole file, a damage text takes
 * one game's moves away, and a problem line leaves the game its moves. isWthorGamesFile stands
 * apart and decides from the extension, or else from the header and size.
 */
#include "WthorFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "FileBytes.h"
#include "InputFile.h"

namespace records {

namespace {

constexpr std::size_t HEADER_BYTES = 16;
constexpr std::size_t GAME_COUNT_AT = 4;  // uint32, games file
constexpr std::size_t NAME_COUNT_AT = 8;  // uint16, name files
constexpr std::size_t YEAR_AT = 10;       // uint16
constexpr std::size_t SIZE_AT = 12;       // board size, or the size of one name

constexpr int BOARD_SIZE = 8;
constexpr std::size_t GAME_BYTES = 68;
constexpr std::size_t TOURNAMENT_AT = 0;  // uint16 numbers into the name files
constexpr std::size_t BLACK_AT = 2;
constexpr std::size_t WHITE_AT = 4;
constexpr std::size_t BLACK_DISCS_AT = 6;
constexpr std::size_t MOVES_AT = 8;
constexpr std::size_t MOVE_BYTES = 60;
constexpr std::uint8_t END_OF_MOVES = 0;

constexpr const char* GAMES_EXTENSION = ".wtb";

using Bytes = std::span<const std::uint8_t>;

unsigned uint16At(Bytes b, std::size_t at) {
    // The low byte comes first: 0xBB 0x07 reads as 0x07BB, which is 1979. Nothing checks the range
    // here, so callers must have made sure that both bytes exist.
    return b[at] | unsigned{b[at + 1]} << 8;
}

std::uint32_t uint32At(Bytes b, std::size_t at) {
    return uint16At(b, at) | std::uint32_t{uint16At(b, at + 2)} << 16;
}

std::string cannotRead(const std::string& path, const std::string& reason) {
    return "cannot read " + path + ": " + reason;
}

// The names of a name file; the error, or empty when read.
std::string parseNames(const std::string& path, Bytes bytes, std::size_t nameBytes,
                       std::vector<std::string>& names) {
    if (bytes.size() < HEADER_BYTES) return cannotRead(path, "shorter than its header");
    if (bytes[SIZE_AT] != nameBytes) {
        return cannotRead(path, "names of " + std::to_string(bytes[SIZE_AT]) + " bytes, not " +
                                    std::to_string(nameBytes));
    }
    const std::size_t count = uint16At(bytes, NAME_COUNT_AT);
    // The size must match exactly, which also keeps every subspan below inside the bytes. Three
    // player names need 16 + 3 x 20 = 76 bytes; with 75 the file is refused as holding 2.
    if (bytes.size() != HEADER_BYTES + count * nameBytes) {
        return cannotRead(path, "the header counts " + std::to_string(count) + " names, but " +
                                    std::to_string(bytes.size()) + " bytes hold " +
                                    std::to_string((bytes.size() - HEADER_BYTES) / nameBytes));
    }
    names.clear();
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto name = bytes.subspan(HEADER_BYTES + i * nameBytes, nameBytes);
        // A name that fills its field has no NUL; find() then returns the end and the whole field
        // is taken.
        const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
        names.emplace_back(name.begin(), end);
    }
    return {};
}

// The name file of the games file's folder; the upper-case name is the federation's, the
// lower-case one what some unpackers leave.
std::string besideGames(const std::string& gamesPath, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(gamesPath).parent_path();
    std::string lower = name;
    // tolower() is undefined for negative values other than EOF, so each character is passed as an
    // unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code ignored;
    // The lower-case file is used only when the name as given is absent. When neither exists the
    // given name is returned, so the read error that follows shows that one. A failed lookup
    // counts as absent.
    if (!std::filesystem::exists(folder / name, ignored) &&
        std::filesystem::exists(folder / lower, ignored)) {
        return (folder / lower).string();
    }
    return (folder / name).string();
}

const std::string& nameOf(const std::vector<std::string>& names, unsigned number,
                          const std::string& file, const std::string& where, const char* whose,
                          std::vector<std::string>& problems) {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string NONE;
    if (number < names.size()) return names[number];
    problems.push_back(where + ": " + whose + " number " + std::to_string(number) + " is not in " +
                       file);
    return NONE;
}

// The moves of one game's move bytes; the damage that leaves none, or "" when they read.
std::string parseMoves(Bytes bytes, std::vector<Square>& moves) {
    bool ended = false;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const std::uint8_t byte = bytes[k];
        if (byte == END_OF_MOVES) {
            ended = true;
            // The scan goes on after the end marker to catch stray moves: bytes 56, 0, 64 give
            // "move 3 comes after the end of the game". Zeros up to the end of the field are
            // accepted.
            continue;
        }
        const std::string move = "move " + std::to_string(k + 1);
        if (ended) return move + " comes after the end of the game";
        if (!isPlayable(byte)) return move + " is byte " + std::to_string(byte) + ", no square";
        moves.push_back(byte);
    }
    return {};
}

}  // namespace

WthorFile WthorFile::read(const std::string& path) {
    WthorFile file;
    const FileBytes games = readFileBytes(path, MAX_WTHOR_GAMES_BYTES);
    if (!games) {
        file.error_ = games.error;
        return file;
    }
    const std::string playersPath = besideGames(path, PLAYERS_FILE_NAME);
    const std::string tournamentsPath = besideGames(path, TOURNAMENTS_FILE_NAME);
    const FileBytes players = readFileBytes(playersPath, MAX_WTHOR_NAMES_BYTES);
    const FileBytes tournaments = readFileBytes(tournamentsPath, MAX_WTHOR_NAMES_BYTES);
    for (const FileBytes* names : {&players, &tournaments}) {
        if (!*names) {
            // The reason already names the name file; the suffix adds which games file wanted it.
            file.error_ = names->error + " (the names of " + path + ")";
            return file;
        }
    }
    return parse(path, *games.bytes, *players.bytes, *tournaments.bytes, playersPath,
                 tournamentsPath);
}

WthorFile WthorFile::parse(const std::string& path, Bytes games, Bytes players, Bytes tournaments,
                           const std::string& playersPath, const std::string& tournamentsPath) {
    WthorFile file;
    std::vector<std::string> playerNames, tournamentNames;
    if (std::string e = parseNames(playersPath, players, PLAYER_NAME_BYTES, playerNames);
        !e.empty()) {
        file.error_ = std::move(e);
        return file;
    }
    if (std::string e =
            parseNames(tournamentsPath, tournaments, TOURNAMENT_NAME_BYTES, tournamentNames);
        !e.empty()) {
        file.error_ = std::move(e);
        return file;
    }
    if (games.size() < HEADER_BYTES) {
        file.error_ =
            cannotRead(path, "shorter than its " + std::to_string(HEADER_BYTES) + "-byte header");
        return file;
    }
    if (games[SIZE_AT] != BOARD_SIZE) {
        file.error_ = cannotRead(path, "board size " + std::to_string(games[SIZE_AT]) + ", not " +
                                           std::to_string(BOARD_SIZE));
        return file;
    }
    const std::uint32_t counted = uint32At(games, GAME_COUNT_AT);
    // With 182 bytes, 166 follow the header: 2 whole games and 30 bytes more. A count of 3 then
    // means the last game was cut, while a count of 2 or 4 refuses the file.
    const std::size_t whole = (games.size() - HEADER_BYTES) / GAME_BYTES;
    const std::size_t rest = (games.size() - HEADER_BYTES) % GAME_BYTES;
    // A file that ends inside its last game lost that game; any other disagreement between
    // the count and the size leaves no way to tell which is right.
    const bool lastGameCut = rest != 0 && counted == whole + 1;
    if (!lastGameCut && (counted != whole || rest != 0)) {
        file.error_ = cannotRead(
            path, "the header counts " + std::to_string(counted) + " games, but its " +
                      std::to_string(games.size()) + " bytes hold " + std::to_string(whole) +
                      (rest ? " and " + std::to_string(rest) + " bytes more" : std::string()));
        return file;
    }
    const int year = static_cast<int>(uint16At(games, YEAR_AT));
    // The count has been checked against the size by now, so it is at most one more than the games
    // the file really holds, and a wild header value cannot ask for a huge reservation.
    file.games_.reserve(counted);
    for (std::size_t i = 0; i < whole; ++i) {
        const Bytes bytes = games.subspan(HEADER_BYTES + i * GAME_BYTES, GAME_BYTES);
        WthorGame game;
        game.number = static_cast<int>(i + 1);
        game.year = year;
        const std::string where = path + " game " + std::to_string(game.number);
        game.tournament = nameOf(tournamentNames, uint16At(bytes, TOURNAMENT_AT), tournamentsPath,
                                 where, "tournament", file.problems_);
        game.black = nameOf(playerNames, uint16At(bytes, BLACK_AT), playersPath, where,
                            "black player", file.problems_);
        game.white = nameOf(playerNames, uint16At(bytes, WHITE_AT), playersPath, where,
                            "white player", file.problems_);
        const int discs = bytes[BLACK_DISCS_AT];
        // A count over 64 leaves blackDiscs at -1 and adds a problem line, but the game itself
        // stays.
        if (discs <= BOARD_SQUARES) {
            game.blackDiscs = discs;
        } else {
            file.problems_.push_back(where + ": black's discs " + std::to_string(discs) +
                                     " are more than the board holds");
        }
        game.damage = parseMoves(bytes.subspan(MOVES_AT, MOVE_BYTES), game.moves);
        // parseMoves may have stored the moves before the bad byte, so they are dropped here to
        // keep the rule that a damaged game has none.
        if (!game.damage.empty()) game.moves.clear();
        file.games_.push_back(std::move(game));
    }
    // The cut game goes last, so its number follows on from the whole ones. None of its remaining
    // bytes are decoded: the names stay empty and blackDiscs stays -1, even if those fields
    // survived.
    if (lastGameCut) {
        WthorGame cut;
        cut.number = static_cast<int>(whole + 1);
        cut.year = year;
        cut.damage = "cut short, the file ends after " + std::to_string(rest) + " of its " +
                     std::to_string(GAME_BYTES) + " bytes";
        file.games_.push_back(std::move(cut));
    }
    return file;
}

bool isWthorGamesFile(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The extension alone settles it, without opening the file, so the answer is true even for a
    // missing or damaged *.wtb.
    if (extension == GAMES_EXTENSION) return true;
    InputFile in(path);
    std::array<char, HEADER_BYTES> header{};
    // A file shorter than the header makes read() fail and is turned down here.
    if (!in || !in.read(header.data(), header.size())) return false;
    const Bytes bytes(reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // The product is taken in 64 bits, since a large 32-bit count times 68 would not fit in 32.
    // The match is exact, so a file whose last game is cut is recognised only by its extension.
    return !error && bytes[SIZE_AT] == BOARD_SIZE &&
           size == HEADER_BYTES + std::uint64_t{uint32At(bytes, GAME_COUNT_AT)} * GAME_BYTES;
}

}  // namespace records
