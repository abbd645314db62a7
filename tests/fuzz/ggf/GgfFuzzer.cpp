// libFuzzer target over everything a GUI or another engine can send us as text: whatever the
// bytes, the readers stay inside their input and end in a value or an error, and what they
// accept survives a round trip. The first byte picks the reader:
//   GGF_GAME      a GGF game; an accepted one is written and read back to the same record
//   GAME_TEXT     any game form the analysis reads (GGF, positions, move lists)
//   COMMAND_LINE  an NBoard command line; a "set game" goes on to the GGF reader
//   PEER_LINE     a line from another engine during a match
//   PROGRAM       an engine command split into words
//   STREAM        the rest as a stream of lines read with a small bound
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "BoundedLine.h"
#include "CommandLine.h"
#include "GameText.h"
#include "GgfGame.h"
#include "NboardCommand.h"
#include "PeerReply.h"

namespace {

enum Mode : std::uint8_t { GGF_GAME, GAME_TEXT, COMMAND_LINE, PEER_LINE, PROGRAM, STREAM, MODES };

constexpr std::size_t STREAM_LINE_LIMIT = 16;

void require(bool condition) {
    if (!condition) std::abort();
}

void roundTrip(const GameRecord& record) {
    const std::string written = writeGgf({record, "black", "white", ""});
    const Parsed<GgfGame> back = readGgf(written);
    require(back && back.value->record == record);
}

void readGame(std::string_view text) {
    const Parsed<GgfGame> game = readGgf(text);
    require(game.value.has_value() != !game.error.empty());
    if (game) roundTrip(game.value->record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto mode = static_cast<Mode>(data[0] % MODES);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (mode) {
        case GGF_GAME:
            readGame(text);
            break;
        case GAME_TEXT: {
            const Parsed<GameRecord> record = readGameText(text);
            if (record) roundTrip(*record.value);
            break;
        }
        case COMMAND_LINE: {
            const NboardCommand c = parseNboardCommand(text);
            require((c.verb == NboardVerb::INVALID) == !c.error.empty());
            if (c.verb == NboardVerb::SET_GAME) readGame(c.game);
            break;
        }
        case PEER_LINE:
            parsePeerReply(text);
            break;
        case PROGRAM: {
            const auto words = splitCommandLine(text);
            require(!words || !words.value->empty());
            break;
        }
        case STREAM: {
            std::istringstream in{std::string(text)};
            std::string line;
            while (readBoundedLine(in, line, STREAM_LINE_LIMIT) != LineStatus::END) {
                require(line.size() <= STREAM_LINE_LIMIT);
            }
            break;
        }
        case MODES:
            break;
    }
    return 0;
}
