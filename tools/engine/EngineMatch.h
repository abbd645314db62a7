// Our engine against another engine program that speaks the NBoard protocol: each opening
// is played twice with the colours swapped, and the results are summed into a table of wins,
// draws, losses and the average disc margin (empty squares counted for the winner).
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include "GameRecord.h"

class Engine;

constexpr int GAMES_PER_OPENING = 2;  // once with either colour

constexpr long openingsForGames(long games) {
    return games / GAMES_PER_OPENING + games % GAMES_PER_OPENING;
}

struct MatchOptions {
    std::vector<std::string> peerCommand;
    int depth = 4;       // ours
    double seconds = 0;  // ours: above 0, a time budget per move instead of the depth
    int peerDepth = 4;   // sent to the peer with "set depth"
    int games = 2;
    std::vector<GameRecord> openings;  // empty: random ones
    int openingPlies = 8;
    unsigned seed = 2026;
    std::chrono::milliseconds moveTimeout{std::chrono::seconds(120)};
};

struct MatchTotals {
    int games = 0, wins = 0, draws = 0, losses = 0;
    int ourForfeits = 0, peerForfeits = 0;
    long margin = 0;  // ours, summed
    int ourMoves = 0, peerMoves = 0;
    double ourSeconds = 0, peerSeconds = 0;
};

// How many different openings of `plies` entries there are (a forced pass is an entry; a line
// that ends the game is no opening), counted no further than `limit`.
long countOpenings(int plies, long limit);

// Why `games` games cannot each pair have an opening of `plies` plies of its own; empty when
// they can.
std::string openingShortage(long games, int plies);

// `count` different openings of `plies` random legal moves, the same for the same seed; fewer
// only when there are not that many such openings.
std::vector<GameRecord> randomOpenings(int count, int plies, unsigned seed);

// One opening per line in any form readGameText takes; blank lines and lines starting with
// '#' are skipped. The error names the line.
Parsed<std::vector<GameRecord>> readOpeningLines(std::string_view text);

// Plays the match, one "game" line per game and the table at the end on `out`. Returns false
// when the peer could not be started or stopped answering (the table then covers the games
// played); `error` says why.
bool runEngineMatch(Engine& engine, const MatchOptions& options, std::ostream& out,
                    MatchTotals& totals, std::string& error);
