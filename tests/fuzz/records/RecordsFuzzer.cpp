// Game records come from outside: the tagged text of the record files and the tools' own
// games files may hold anything. Reading, replaying, cleaning and writing back must stay in
// bounds, and a games-file line that reads must read back the same after writing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "GameRecords.h"

using namespace train;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<GameRecord> games;
    parseTaggedGames(text, games);
    for (const GameRecord& game : games) replayMoves(game.moves);
    RecordStats stats;
    const std::vector<GameRecord> kept = cleanRecords(games, stats);
    if (stats.kept != static_cast<int>(kept.size())) __builtin_trap();

    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        GameRecord game;
        if (parseGamesFileLine(text.substr(start, end - start), game)) {
            GameRecord again;
            if (!parseGamesFileLine(gamesFileLine(game), again) || again.moves != game.moves) {
                __builtin_trap();
            }
        }
        start = end + 1;
    }
    return 0;
}
