/*
 * Plays a match between the in-process search and a peer process and reports it as key=value lines
 * and a table. A run settles its openings first, then starts the peer, then plays game after game
 * on a copy of the opening, asking whichever side is to move. Move counts and times go into the
 * shared MatchTotals while a game runs; its result is added after it ends, and not at all if the
 * peer failed. Counting openings and filling up a short random list use the same walk over legal
 * moves, so both agree on what an opening is.
 */
#include "EngineMatch.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

#include "DepthLimits.h"
#include "EngineSearch.h"
#include "GameText.h"
#include "MoveText.h"
#include "NboardPeer.h"
#include "NboardSession.h"
#include "engine/Bitboard.h"
#include "engine/Notation.h"

namespace {

// Equals the largest margin finalMargin can give, a wipe-out with the empty squares added, so a
// forfeit weighs in the average like the worst possible loss.
constexpr int FORFEIT_MARGIN = 64;
// Bounds the tries in a row that bring nothing new, not the total: randomOpenings resets its
// counter with each opening it accepts.
constexpr int OPENING_TRIES_PER_OPENING = 100;

// A game ends in one of three ways: played out, with the margin from the board; forfeited, with
// the margin at plus or minus FORFEIT_MARGIN; or failed, where the margin keeps its 0 and must not
// be taken for a draw.
struct GameOutcome {
    int margin = 0;  // ours
    int blackDiscs = 0, whiteDiscs = 0;
    std::string forfeit;  // who forfeited and why, empty for a game played out
    bool failed = false;  // the peer stopped answering: the match ends
    std::string failure;
};

// The moves are joined without separators, and an opening of no moves becomes "-" so that the key
// still has a value to parse.
std::string openingText(const GameRecord& opening) {
    std::string text;
    for (Square s : opening.moves()) text += notation::squareName(s, notation::PassSpelling::PA);
    return text.empty() ? "-" : text;
}

// The format goes straight to snprintf, so it must consume exactly one double; output beyond 47
// characters is cut.
std::string formatted(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Keeps references, so the engine, the peer and the totals must outlive it. One player serves the
// whole match, which lets the move times add up across games.
class MatchPlayer {
  public:
    MatchPlayer(Engine& engine, NboardPeer& peer, const MatchOptions& options, MatchTotals& totals)
        : engine_(engine), peer_(peer), limits_(limitsForDepth(options.depth)), totals_(totals) {
        // chooseMove looks at the seconds first: above 0 they decide how the move is searched, and
        // the limits derived from the depth do not.
        limits_.seconds = options.seconds;
    }

    GameOutcome play(const GameRecord& opening, Color ours);

  private:
    bool ourMove(GameRecord& game, GameOutcome& outcome);
    bool peerMove(GameRecord& game, GameOutcome& outcome);

    Engine& engine_;
    NboardPeer& peer_;
    SearchLimits limits_;
    MatchTotals& totals_;
};

// The move and its time are counted before the record accepts it, so a move that forfeits the game
// is still part of the pace.
bool MatchPlayer::ourMove(GameRecord& game, GameOutcome& outcome) {
    SearchCost cost;
    const MoveAnswer a = chooseMove(engine_, game.current(), limits_, &cost);
    totals_.ourMoves += 1;
    totals_.ourSeconds += cost.seconds;
    if (game.play(a.move)) return true;
    outcome.forfeit = "ours: illegal move " + notation::squareName(a.move);
    outcome.margin = -FORFEIT_MARGIN;
    return false;
}

// A failure returns before the totals change and leaves the forfeit text empty, which keeps it
// apart from a bad answer. An answer that is no move, or an illegal one, does count as a move and
// costs the peer the game.
bool MatchPlayer::peerMove(GameRecord& game, GameOutcome& outcome) {
    const NboardPeer::Answer a = peer_.requestMove(game);
    if (a.outcome == NboardPeer::Outcome::FAILED) {
        outcome.failed = true;
        outcome.failure = "engine " + peer_.name() + ": " + a.detail;
        return false;
    }
    totals_.peerMoves += 1;
    totals_.peerSeconds += a.seconds;
    if (a.outcome == NboardPeer::Outcome::MOVE && game.play(a.move)) return true;
    outcome.forfeit = a.outcome == NboardPeer::Outcome::MOVE
                          ? "peer: illegal move " + notation::squareName(a.move)
                          : "peer: not a move: '" + a.detail + "'";
    outcome.margin = FORFEIT_MARGIN;
    return false;
}

GameOutcome MatchPlayer::play(const GameRecord& opening, Color ours) {
    GameOutcome outcome;
    // A copy, because the caller's opening is played again with the colours swapped and is printed
    // after the game.
    GameRecord game = opening;
    while (!game.current().isOver()) {
        const GamePosition& p = game.current();
        // Forced passes are entered here for both sides, so neither player is ever asked for a
        // move it does not have. The peer is handed the whole record, passes included, with its
        // next request.
        if (p.mustPass()) {
            game.play(NO_MOVE);
            continue;
        }
        const bool played = p.side() == ours ? ourMove(game, outcome) : peerMove(game, outcome);
        if (!played) break;
    }
    const GamePosition& end = game.current();
    // The discs are those on the board where play stopped. After a forfeit that is an unfinished
    // position, so they need not agree with the margin of 64.
    outcome.blackDiscs = end.count(BLACK);
    outcome.whiteDiscs = end.count(WHITE);
    if (outcome.forfeit.empty() && !outcome.failed) outcome.margin = end.finalMargin(ours);
    return outcome;
}

// Each comparison adds 0 or 1. A forfeit is also a win or a loss, and the sign of the margin tells
// whose it was: our illegal move gives -64 and so adds one loss and one to ourForfeits.
void countGame(MatchTotals& t, const GameOutcome& o) {
    t.games += 1;
    t.wins += o.margin > 0;
    t.draws += o.margin == 0;
    t.losses += o.margin < 0;
    t.margin += o.margin;
    t.ourForfeits += !o.forfeit.empty() && o.margin < 0;
    t.peerForfeits += !o.forfeit.empty() && o.margin > 0;
}

void printGame(std::ostream& out, int number, const GameRecord& opening, Color ours,
               const GameOutcome& o) {
    out << "game number=" << number << " opening=" << openingText(opening)
        << " ours=" << (ours == BLACK ? "black" : "white") << " discs=" << o.blackDiscs << "-"
        << o.whiteDiscs << " margin=" << formatted("%+.0f", o.margin) << " result="
        << (o.margin > 0   ? "win"
            : o.margin < 0 ? "loss"
                           : "draw");
    if (!o.forfeit.empty()) out << " forfeit=\"" << o.forfeit << "\"";
    out << '\n';
}

// The column widths repeat those of the header in printTable, so change both together. A name
// longer than 28 characters pushes its row to the right, and the row is cut at 159.
std::string tableRow(const std::string& name, int games, int wins, int draws, int losses,
                     double margin, double secondsPerMove) {
    char row[160];
    std::snprintf(row, sizeof row, "%-28s %5d %5d %5d %6d %+8.2f %9.4f", name.c_str(), games, wins,
                  draws, losses, margin, secondsPerMove);
    return row;
}

void printTable(std::ostream& out, const MatchOptions& options, const std::string& peerName,
                const MatchTotals& t) {
    // The table is also printed when the peer fails during the first game, so each divisor can be
    // 0 here.
    const double margin = t.games ? static_cast<double>(t.margin) / t.games : 0.0;
    const double ourPace = t.ourMoves ? t.ourSeconds / t.ourMoves : 0.0;
    const double peerPace = t.peerMoves ? t.peerSeconds / t.peerMoves : 0.0;
    char header[160];
    std::snprintf(header, sizeof header, "%-28s %5s %5s %5s %6s %8s %9s", "engine", "games", "wins",
                  "draws", "losses", "margin", "s/move");
    // The peer's row mirrors ours: 3 wins, 1 loss and +2.50 for us read as 1 win, 3 losses and
    // -2.50 for the peer.
    out << header << '\n'
        << tableRow(std::string(ENGINE_NAME) + (options.seconds > 0
                                                    ? formatted(" time %gs", options.seconds)
                                                    : " depth " + std::to_string(options.depth)),
                    t.games, t.wins, t.draws, t.losses, margin, ourPace)
        << '\n'
        << tableRow(peerName + " depth " + std::to_string(options.peerDepth), t.games, t.losses,
                    t.draws, t.wins, -margin, peerPace)
        << '\n';
    out << "result games=" << t.games << " wins=" << t.wins << " draws=" << t.draws
        << " losses=" << t.losses << " margin=" << formatted("%+.2f", margin)
        << " forfeits_ours=" << t.ourForfeits << " forfeits_peer=" << t.peerForfeits << '\n';
}

// Hands every opening of `plies` entries that extends `line` to `visit`, in a fixed order,
// until `visit` returns false; false when stopped so.
template <typename Visit>
bool visitOpenings(const GameRecord& line, int plies, Visit& visit) {
    const GamePosition& p = line.current();
    // Tested before the length, so a line that ends the game exactly at `plies` is not visited.
    // Returning true lets the walk go on with the neighbouring lines.
    if (p.isOver()) return true;
    if (static_cast<int>(line.moves().size()) == plies) return visit(line);
    if (p.mustPass()) {
        GameRecord next = line;
        next.play(NO_MOVE);
        return visitOpenings(next, plies, visit);
    }
    // Takes the set bits from the lowest up: countr_zero finds the lowest and m & (m - 1) clears
    // it, so bits 1 and 3 are tried in that order. This makes the order of the walk fixed.
    for (std::uint64_t m = p.legalMoves(); m != 0; m &= m - 1) {
        GameRecord next = line;
        next.play(bitSquare(std::countr_zero(m)));
        if (!visitOpenings(next, plies, visit)) return false;
    }
    return true;
}

}  // namespace

// Counts move sequences, so two orders of moves that reach the same position count twice. The
// visitor returns false on reaching the limit: with a limit of 3 the walk stops at the third
// opening.
long countOpenings(int plies, long limit) {
    long count = 0;
    auto visit = [&](const GameRecord&) { return ++count < limit; };
    visitOpenings(GameRecord(), plies, visit);
    return count;
}

// The count stops at `wanted`, which keeps the walk short when there are enough. A smaller result
// means the walk ran to its end, so the number in the message is the true total. For 10 games 5
// openings are wanted; if 4 exist, the message allows at most 8 games.
std::string openingShortage(long games, int plies) {
    const long wanted = openingsForGames(games);
    const long available = countOpenings(plies, wanted);
    if (available >= wanted) return {};
    return "--games " + std::to_string(games) + " needs " + std::to_string(wanted) +
           " different openings, but there are only " + std::to_string(available) +
           " openings of " + std::to_string(plies) + (plies == 1 ? " ply" : " plies") +
           " (at most " + std::to_string(available * GAMES_PER_OPENING) + " games)";
}

std::vector<GameRecord> randomOpenings(int count, int plies, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<GameRecord> openings;
    // Openings are told apart by their moves, not by the position they reach.
    std::set<std::vector<Square>> taken;
    // Random lines come up ever more rarely as they run out: after a long run of old ones the
    // rest are taken in a fixed order.
    int triesSinceNew = 0;
    while (triesSinceNew < OPENING_TRIES_PER_OPENING && static_cast<int>(openings.size()) < count) {
        ++triesSinceNew;
        GameRecord line;
        while (static_cast<int>(line.moves().size()) < plies && !line.current().isOver()) {
            const GamePosition& p = line.current();
            if (p.mustPass()) {
                line.play(NO_MOVE);
                continue;
            }
            std::vector<Square> moves;
            for (std::uint64_t m = p.legalMoves(); m != 0; m &= m - 1) {
                moves.push_back(bitSquare(std::countr_zero(m)));
            }
            // The mt19937 sequence is fixed by the standard while the library's distributions are
            // not, so the plain remainder keeps a seed's openings the same across standard
            // libraries.
            line.play(moves[rng() % moves.size()]);
        }
        // A line that ended the game is dropped but still used up a try, so the loop stops even if
        // no line survives.
        if (line.current().isOver()) continue;
        if (taken.insert(line.moves()).second) {
            openings.push_back(line);
            triesSinceNew = 0;
        }
    }
    // Shares `taken` with the random phase, so the walk skips openings already drawn, and
    // returning false ends it as soon as the list is full.
    auto takeNew = [&](const GameRecord& line) {
        if (taken.insert(line.moves()).second) openings.push_back(line);
        return static_cast<int>(openings.size()) < count;
    };
    // The check is needed because takeNew tests the size after adding: called on a full list, it
    // could add one too many.
    if (static_cast<int>(openings.size()) < count) visitOpenings(GameRecord(), plies, takeNew);
    return openings;
}

// The first unreadable line fails the whole text. Text with nothing but blank and '#' lines
// succeeds with an empty list, so a caller that needs an opening must check for one.
Parsed<std::vector<GameRecord>> readOpeningLines(std::string_view text) {
    using Result = Parsed<std::vector<GameRecord>>;
    std::vector<GameRecord> openings;
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before the skip, so the number in an error matches the line in the file.
        ++number;
        const std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') continue;
        Parsed<GameRecord> opening = readGameText(content);
        if (!opening)
            return Result::failure("line " + std::to_string(number) + ": " + opening.error);
        openings.push_back(std::move(*opening.value));
    }
    return {std::move(openings), {}};
}

bool runEngineMatch(Engine& engine, const MatchOptions& options, std::ostream& out,
                    MatchTotals& totals, std::string& error) {
    // Cleared before anything can fail, so after an early return the caller sees zeros and not an
    // earlier match.
    totals = {};
    // Openings given in the options are used as they are; the ply count and the seed then have no
    // effect.
    const std::vector<GameRecord> openings =
        options.openings.empty() ? randomOpenings(static_cast<int>(openingsForGames(options.games)),
                                                  options.openingPlies, options.seed)
                                 : options.openings;
    if (openings.empty()) {
        error = "no openings to play";
        return false;
    }
    auto started = NboardPeer::start(options.peerCommand, options.peerDepth, options.moveTimeout);
    if (!started) {
        error = started.error;
        return false;
    }
    // Refers into `started`, which must therefore stay alive until the table has been printed.
    NboardPeer& peer = **started.value;
    MatchPlayer player(engine, peer, options, totals);
    bool ok = true;
    for (int g = 0; g < options.games && ok; ++g) {
        // Games 0 and 1 share opening 0, games 2 and 3 opening 1. The remainder starts the list
        // over when it is short: with 3 openings, game 6 is back at opening 0.
        const GameRecord& opening = openings[(g / GAMES_PER_OPENING) % openings.size()];
        // We are black in the first game of each pair, so with an odd number of games the last
        // opening is played with us as black only.
        const Color ours = g % GAMES_PER_OPENING == 0 ? BLACK : WHITE;
        const GameOutcome o = player.play(opening, ours);
        // Leaves before countGame, so the broken-off game is in no result, though its moves and
        // seconds are already in the totals and affect the pace.
        if (o.failed) {
            error = o.failure;
            ok = false;
            break;
        }
        countGame(totals, o);
        printGame(out, g + 1, opening, ours, o);
        // Shows each finished game at once, even when the output is buffered through a pipe.
        out.flush();
    }
    printTable(out, options, peer.name(), totals);
    return ok;
}
