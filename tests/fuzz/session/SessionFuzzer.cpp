// libFuzzer target over whole NBoard sessions: the input's lines sent one after another, as
// a GUI would, to a session on the real engine with the shipped data. Whatever the lines,
// every command is answered or refused and the session goes on, with a game that is legal
// from its start. Searches are held to one ply (every "set depth" line is replaced), so
// that the runs are about the protocol's states, not the search.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "NboardSession.h"
#include "ai/ComputerPlayer.h"
#include "ai/SearchContext.h"
#include "engine/Engine.h"
#include "engine/GamePosition.h"
#include "engine/RandomSource.h"

namespace {

constexpr std::size_t MAX_LINES = 64;
constexpr const char* SHALLOW_DEPTH = "set depth 1";

void require(bool condition) {
    if (!condition) std::abort();
}

Engine& startEngine() {
    setAssetReader(directoryReader(REVERSI_RESOURCES_DIR));
    Engine* engine = Engine::getInstance();
    require(computerPlayerStatus() == DataStatus::READY);
    return *engine;
}

// The game a session holds can always be replayed from its start.
void requireLegal(const GameRecord& game) {
    GamePosition p = game.start();
    for (Square move : game.moves()) {
        if (move == NO_MOVE) {
            require(p.mustPass());
            p.pass();
        } else {
            require(p.isLegal(move));
            p.play(move);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine& engine = startEngine();
    gameSearchContext().random.seed(1);
    std::ostringstream out;
    NboardSession session(engine, out);
    session.handleLine(SHALLOW_DEPTH);
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (std::size_t lines = 0; !rest.empty() && lines < MAX_LINES; ++lines) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.find("depth") != std::string_view::npos) line = SHALLOW_DEPTH;
        session.handleLine(line);
        requireLegal(session.game());
        require(session.depth() == 1);
    }
    return 0;
}
