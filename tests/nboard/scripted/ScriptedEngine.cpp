// A minimal NBoard engine for the match tests: plays the first legal move of the game it was
// last told, and writes its answer to "go" in the form named on its command line:
//   scripted-engine bare|slashes|spaces NEWEST_VERSION
// It is strict where a real engine may be: a command it cannot read, a protocol version above
// NEWEST_VERSION or a game it cannot follow ends it with status 1, so that whatever the match
// driver sends wrongly shows up as a failed match.
#include <bit>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "GgfGame.h"
#include "MoveText.h"
#include "NboardCommand.h"
#include "engine/Bitboard.h"
#include "engine/Notation.h"

namespace {

enum class Style { BARE, SLASHES, SPACES };

[[noreturn]] void quit(const std::string& why) {
    std::cerr << "scripted-engine: " << why << '\n';
    std::exit(1);
}

std::optional<Style> styleNamed(std::string_view name) {
    if (name == "bare") return Style::BARE;
    if (name == "slashes") return Style::SLASHES;
    if (name == "spaces") return Style::SPACES;
    return std::nullopt;
}

std::string answer(Style style, Square move) {
    std::string name = protocolMoveName(move);
    switch (style) {
        case Style::BARE:
            return "=== " + name;
        case Style::SLASHES:
            return "=== " + name + "/0.00/0.0";
        case Style::SPACES:
            // Lower case, as such engines write it; a pass stays the protocol's "PA".
            if (move != NO_MOVE) name = notation::squareName(move);
            return "=== " + name + " 0.00 0.0";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) quit("usage: scripted-engine bare|slashes|spaces NEWEST_VERSION");
    const std::string_view styleName = argv[1];
    const std::optional<Style> style = styleNamed(styleName);
    const std::optional<long> newest = parseInteger(argv[2], 1, 100);
    if (!style || !newest) quit("usage: scripted-engine bare|slashes|spaces NEWEST_VERSION");

    GameRecord game;
    for (std::string line; std::getline(std::cin, line);) {
        const NboardCommand c = parseNboardCommand(line);
        switch (c.verb) {
            case NboardVerb::INVALID:
                quit("cannot read '" + line + "': " + c.error);
            case NboardVerb::NBOARD:
                if (c.number < 1 || c.number > *newest) quit("version " + line + " unknown");
                std::cout << "set myname scripted-" << styleName << std::endl;
                break;
            case NboardVerb::SET_GAME: {
                Parsed<GgfGame> ggf = readGgf(c.game);
                if (!ggf) quit("game not read: " + ggf.error);
                game = std::move(ggf.value->record);
                break;
            }
            case NboardVerb::MOVE:
                if (!game.play(c.move)) quit("cannot follow '" + line + "'");
                break;
            case NboardVerb::GO: {
                const GamePosition& p = game.current();
                if (p.isOver()) quit("go after the game's end");
                const Square move =
                    p.mustPass() ? NO_MOVE : bitSquare(std::countr_zero(p.legalMoves()));
                std::cout << answer(*style, move) << std::endl;
                break;
            }
            case NboardVerb::PING:
                std::cout << "pong " << c.number << std::endl;
                break;
            default:
                break;
        }
    }
    return 0;
}
