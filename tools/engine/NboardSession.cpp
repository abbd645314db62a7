/*
 * Carries on a conversation with a GUI: run takes bounded lines from the input, handleLine parses
 * each one and dispatches it, and the handlers answer through reply and error. The session's state
 * is the game, the depth and the contempt; the set commands only store values, and go and hint
 * read the game and the depth when they search. A new game is built apart and stored only once it
 * is complete, so a refused command leaves the old one in place. Output is flushed once per input
 * line, after its handler has finished.
 */
#include "NboardSession.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "BoundedLine.h"
#include "EngineSearch.h"
#include "GgfGame.h"
#include "MoveText.h"
#include "NboardCommand.h"

namespace {

constexpr std::size_t COMMAND_SLACK = 64;  // room for "set game " before a game text
// A game text of MAX_GGF_BYTES still fits on one line behind its command words.
constexpr std::size_t MAX_LINE_BYTES = MAX_GGF_BYTES + COMMAND_SLACK;
constexpr int VARIANCE = 0;  // the protocol's spread of a search line; ours are point values

std::string discs(int score) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", scoreInDiscs(score));
    return text;
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}

// The names run together without a separator, so two moves read like "F5D6" and the variation
// stays one word of the search line.
std::string variationText(const std::vector<Square>& variation) {
    std::string text;
    for (Square s : variation) text += protocolMoveName(s);
    return text;
}

// The order is variation, score in discs, variance, depth: 1.5 discs at depth 8 give "search F5D6
// 1.50 0 8".
std::string searchLine(const std::vector<Square>& variation, int score, int depth) {
    return "search " + variationText(variation) + " " + discs(score) + " " +
           std::to_string(VARIANCE) + " " + std::to_string(depth);
}

}  // namespace

NboardSession::NboardSession(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

// No flush here: an answer of several lines, such as a hint, is flushed once by handleLine.
void NboardSession::reply(const std::string& line) {
    out_ << line << '\n';
}

void NboardSession::error(const std::string& why) {
    reply("status error: " + why);
}

void NboardSession::run(std::istream& in) {
    std::string line;
    for (;;) {
        const LineStatus status = readBoundedLine(in, line, MAX_LINE_BYTES);
        if (status == LineStatus::END) break;
        if (status == LineStatus::TOO_LONG) {
            error("line longer than " + std::to_string(MAX_LINE_BYTES) + " bytes ignored");
            // handleLine, which flushes after other lines, is not reached for this one.
            out_.flush();
            continue;
        }
        handleLine(line);
    }
}

void NboardSession::handleLine(std::string_view line) {
    const NboardCommand c = parseNboardCommand(line);
    switch (c.verb) {
        case NboardVerb::NONE:
            break;
        case NboardVerb::INVALID:
            error(c.error);
            break;
        case NboardVerb::NBOARD:
            // An unsupported version does not end the exchange: version 3 gets the error line and
            // then the name as well.
            if (c.number < OLDEST_NBOARD_PROTOCOL_VERSION || c.number > NBOARD_PROTOCOL_VERSION) {
                error("protocol version " + std::to_string(c.number) + " is not supported; " +
                      "speaking version " + std::to_string(NBOARD_PROTOCOL_VERSION));
            }
            reply(std::string("set myname ") + ENGINE_NAME);
            break;
        case NboardVerb::SET_DEPTH:
            depth_ = static_cast<int>(c.number);
            break;
        case NboardVerb::SET_CONTEMPT:
            contempt_ = c.number;
            break;
        case NboardVerb::SET_GAME:
            setGame(c.game);
            break;
        case NboardVerb::MOVE:
            move(c.move);
            break;
        case NboardVerb::HINT:
            // Too large a count is cut to the limit, not refused.
            hint(std::min(c.number, MAX_HINT_COUNT));
            break;
        case NboardVerb::GO:
            go();
            break;
        case NboardVerb::PING:
            // Lines are handled strictly in turn, so a pong tells the GUI that the answers to
            // earlier commands are already written.
            reply("pong " + std::to_string(c.number));
            break;
        case NboardVerb::LEARN:
            reply("learned");  // nothing to learn into: our book is built into the program
            break;
    }
    out_.flush();
}

void NboardSession::setGame(const std::string& text) {
    Parsed<GgfGame> parsed = readGgf(text);
    if (!parsed) return error("game not read: " + parsed.error);
    game_ = std::move(parsed.value->record);
}

void NboardSession::move(Square moveOrPass) {
    // Played on a copy, since the pass added below must vanish again if the move itself turns out
    // to be illegal.
    GameRecord trial = game_;
    // A GUI may leave out a forced pass; the square then belongs to the other side.
    if (moveOrPass != NO_MOVE && !trial.current().isLegal(moveOrPass) &&
        trial.current().mustPass()) {
        // With Black to move but forced to pass, a white move sent alone is recorded as two plies:
        // the pass, then the move.
        trial.play(NO_MOVE);
    }
    if (!trial.play(moveOrPass)) {
        // The reason is read from game_, as trial may already hold the added pass.
        const GamePosition& p = game_.current();
        if (p.isOver()) return error("move " + protocolMoveName(moveOrPass) + ": the game is over");
        if (moveOrPass == NO_MOVE) return error("move PA: a move is possible, no pass");
        return error("move " + protocolMoveName(moveOrPass) + " is illegal here");
    }
    game_ = std::move(trial);
}

// The seconds come first as a parameter but last in the line: 1200 nodes in 0.05 s give "nodestats
// 1200 0.050".
void NboardSession::reportCost(double s, unsigned long long nodes) {
    reply("nodestats " + std::to_string(nodes) + " " + seconds(s));
}

void NboardSession::go() {
    // A finished game and a forced pass are settled before any search, so neither is followed by a
    // nodestats line.
    const GamePosition& p = game_.current();
    if (p.isOver()) return error("go: the game is over");
    // Every answer carries an evaluation and a time, since GUIs read them: a pass, a book move
    // and a forced move are not searched, and our book keeps no scores, so theirs is 0.
    if (p.mustPass()) return reply("=== PA/" + discs(0) + "/" + seconds(0));
    SearchCost cost;
    const MoveAnswer a = chooseMove(engine_, p, limitsForDepth(depth_), &cost);
    reply("=== " + protocolMoveName(a.move) + "/" + discs(a.hasScore ? a.score : 0) + "/" +
          seconds(cost.seconds));
    reportCost(cost.seconds, cost.nodes);
}

void NboardSession::hint(long count) {
    const GamePosition& p = game_.current();
    if (p.isOver()) return error("hint: the game is over");
    if (p.mustPass()) return hintForPass();
    SearchCost cost;
    const std::vector<MoveAnswer> ranked =
        rankAllMoves(engine_, p, scoringLimits(limitsForDepth(depth_)), &cost);
    // The cut comes after the ranking, so a small count shortens the answer, not the search: of 7
    // ranked moves a count of 3 shows the first 3.
    const std::size_t shown = std::min(ranked.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < shown; ++i) {
        reply(searchLine(ranked[i].variation, ranked[i].score, ranked[i].depth));
    }
    reportCost(cost.seconds, cost.nodes);
}

// The only move is a pass: its value is the opponent's best reply, seen from our side.
void NboardSession::hintForPass() {
    // A copy, so the session's own game still waits for the pass to be played.
    GamePosition after = game_.current();
    after.pass();
    SearchCost cost;
    const std::vector<MoveAnswer> ranked =
        rankAllMoves(engine_, after, scoringLimits(limitsForDepth(depth_)), &cost);
    std::vector<Square> variation = {NO_MOVE};
    int score = 0, depth = 0;
    // With no reply to rank, the line shows the bare pass with score 0 and depth 0.
    if (!ranked.empty()) {
        variation.insert(variation.end(), ranked[0].variation.begin(), ranked[0].variation.end());
        // The position was scored for the opponent, so the sign turns: 300 for them is -300 for
        // us.
        score = -ranked[0].score;
        depth = ranked[0].depth;
    }
    reply(searchLine(variation, score, depth));
    reportCost(cost.seconds, cost.nodes);
}
