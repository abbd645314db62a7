/*
 * Turns one line into a command value without acting on it. parseNboardCommand splits off the
 * first word and passes the rest to a helper for that word's form: a number, a move, a setting or
 * nothing at all. A failure at any level comes back as an INVALID command with its message, so
 * callers test the verb.
 */
#include "NboardCommand.h"

#include <climits>

#include "DepthLimits.h"
#include "MoveText.h"
#include "engine/Notation.h"

namespace {

NboardCommand invalid(std::string why) {
    NboardCommand c;
    c.verb = NboardVerb::INVALID;
    c.error = std::move(why);
    return c;
}

// The word serves only the message; the limits are inclusive and come from the caller.
NboardCommand withNumber(NboardVerb verb, std::string_view word, std::string_view text, long low,
                         long high) {
    const auto n = parseInteger(text, low, high);
    if (!n) {
        return invalid(std::string(word) + " needs a whole number from " + std::to_string(low) +
                       " to " + std::to_string(high) + ", not '" + printable(text) + "'");
    }
    NboardCommand c;
    c.verb = verb;
    c.number = *n;
    return c;
}

// "move F5", "move F5/1.50/2.3", "move PA".
NboardCommand moveCommand(std::string_view text) {
    const auto [word, rest] = splitWord(text);
    // A second word is refused, so evaluation and time must be joined to the move by slashes.
    if (word.empty() || !rest.empty()) return invalid("move needs one move, e.g. 'move F5'");
    // "F5/1.50/2.3" gives "F5"; without a slash the whole word is kept.
    const std::string_view square = word.substr(0, word.find('/'));
    const auto token = notation::parseMove(square);
    if (!token) return invalid("not a move: '" + printable(square) + "'");
    NboardCommand c;
    c.verb = NboardVerb::MOVE;
    c.move = *token;
    return c;
}

NboardCommand setCommand(std::string_view text) {
    const auto [what, value] = splitWord(text);
    if (what == "depth") {
        return withNumber(NboardVerb::SET_DEPTH, "set depth", value, MIN_PROTOCOL_DEPTH,
                          MAX_PROTOCOL_DEPTH);
    }
    if (what == "contempt") {
        // The range is symmetric, so a negative contempt is as valid as a positive one.
        return withNumber(NboardVerb::SET_CONTEMPT, "set contempt", value, -MAX_CONTEMPT,
                          MAX_CONTEMPT);
    }
    if (what == "game") {
        if (value.empty()) return invalid("set game needs a game text");
        NboardCommand c;
        c.verb = NboardVerb::SET_GAME;
        // Copied because value is only a view into the line, while the command may outlive it.
        // Blanks inside the game text are kept.
        c.game = std::string(value);
        return c;
    }
    return invalid("unknown setting '" + printable(what) + "'");
}

NboardCommand bare(NboardVerb verb, std::string_view word, std::string_view rest) {
    if (!rest.empty()) return invalid(std::string(word) + " takes no argument");
    NboardCommand c;
    c.verb = verb;
    return c;
}

}  // namespace

NboardCommand parseNboardCommand(std::string_view line) {
    const auto [word, rest] = splitWord(line);
    // A blank line gives the default command, whose verb is NONE, and is not an error.
    if (word.empty()) return {};
    if (word == "nboard") return withNumber(NboardVerb::NBOARD, word, rest, 0, LONG_MAX);
    if (word == "set") return setCommand(rest);
    if (word == "move") return moveCommand(rest);
    // Zero is refused, but a count above MAX_HINT_COUNT passes here.
    if (word == "hint") return withNumber(NboardVerb::HINT, word, rest, 1, LONG_MAX);
    if (word == "go") return bare(NboardVerb::GO, word, rest);
    // Takes any long, negative ones included, since the number is only carried along.
    if (word == "ping") return withNumber(NboardVerb::PING, word, rest, LONG_MIN, LONG_MAX);
    if (word == "learn") return bare(NboardVerb::LEARN, word, rest);
    return invalid("unknown command '" + printable(word) + "'");
}
