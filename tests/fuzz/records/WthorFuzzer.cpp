// The federation's binary files come from outside and may hold anything. The input is read
// once as a games file beside small valid name files, and once as each name file beside a
// valid games file: reading stays in bounds, a file that reads agrees with its header, and
// every game it gives either has moves that are squares or none with its damage said.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "WthorFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t HEADER_BYTES = 16;
constexpr std::size_t GAME_COUNT_AT = 4;
constexpr std::size_t GAME_BYTES = 68;
constexpr std::size_t NAME_COUNT_AT = 8;
constexpr std::size_t SIZE_AT = 12;
constexpr std::uint8_t BOARD_SIZE = 8;
constexpr std::size_t WHITE_AT = 4;
constexpr std::size_t MOVES_AT = 8;
constexpr std::size_t PLAYER_NAME_BYTES = 20;
constexpr std::size_t TOURNAMENT_NAME_BYTES = 26;
constexpr std::size_t NAMES = 2;
constexpr std::size_t MAX_MOVES = 60;

Bytes nameFile(std::size_t nameBytes) {
    Bytes b(HEADER_BYTES + NAMES * nameBytes, 0);
    b[NAME_COUNT_AT] = NAMES;
    b[SIZE_AT] = static_cast<std::uint8_t>(nameBytes);
    b[HEADER_BYTES] = 'A';
    b[HEADER_BYTES + nameBytes] = 'B';
    return b;
}

// One game, f5 d6 c3, by the two players at the first tournament.
Bytes gamesFile() {
    Bytes b(HEADER_BYTES + GAME_BYTES, 0);
    b[GAME_COUNT_AT] = 1;
    b[SIZE_AT] = BOARD_SIZE;
    b[HEADER_BYTES + WHITE_AT] = 1;
    const std::uint8_t moves[] = {56, 64, 33};
    for (std::size_t i = 0; i < sizeof moves; ++i) b[HEADER_BYTES + MOVES_AT + i] = moves[i];
    return b;
}

void check(const records::WthorFile& file) {
    if (!file) {
        if (file.error().empty() || !file.games().empty()) __builtin_trap();
        return;
    }
    for (const records::WthorGame& game : file.games()) {
        if (game.moves.size() > MAX_MOVES) __builtin_trap();
        if (!game.damage.empty() && !game.moves.empty()) __builtin_trap();
        for (Square s : game.moves)
            if (!isPlayable(s)) __builtin_trap();
        if (game.blackDiscs > BOARD_SQUARES) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Bytes players = nameFile(PLAYER_NAME_BYTES);
    static const Bytes tournaments = nameFile(TOURNAMENT_NAME_BYTES);
    static const Bytes games = gamesFile();
    const std::span<const std::uint8_t> input(data, size);

    const records::WthorFile asGames =
        records::WthorFile::parse("fuzz.wtb", input, players, tournaments);
    check(asGames);
    if (asGames && size >= HEADER_BYTES) {
        const std::uint8_t* count = data + GAME_COUNT_AT;
        const std::size_t counted =
            count[0] | count[1] << 8 | count[2] << 16 | std::size_t{count[3]} << 24;
        if (asGames.games().size() != counted) __builtin_trap();
        if (HEADER_BYTES + counted * GAME_BYTES < size) __builtin_trap();
    }
    check(records::WthorFile::parse("fuzz.wtb", games, input, tournaments));
    check(records::WthorFile::parse("fuzz.wtb", games, players, input));
    return 0;
}
