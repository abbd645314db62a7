/*
 * Replays a recorded game entry by entry and measures what each move cost its mover against the
 * engine's own choice. analyzeGame keeps the running position and the totals per side, and hands
 * each position to analyzeMove before the recorded move is applied to it. printAnalysis needs
 * nothing but the finished GameAnalysis, so it can run without an engine.
 */
#include "Analysis.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "EngineSearch.h"
#include "MoveText.h"
#include "engine/Notation.h"

namespace {

const char* sideName(Color c) {
    return c == BLACK ? "black" : "white";
}

std::string discs(int score) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", scoreInDiscs(score));
    return text;
}

MoveAnalysis analyzeMove(Engine& engine, const GamePosition& p, Square played,
                         const SearchLimits& limits) {
    MoveAnalysis m;
    m.side = p.side();
    m.played = played;
    if (played == NO_MOVE) return m;
    const std::vector<MoveAnswer> ranked = rankAllMoves(engine, p, limits);
    const auto playedAnswer = std::find_if(ranked.begin(), ranked.end(),
                                           [&](const MoveAnswer& a) { return a.move == played; });
    // Without an answer for the played move there is nothing to compare, so the entry keeps its
    // default scores and an error of 0.
    if (ranked.empty() || playedAnswer == ranked.end()) return m;
    m.best = ranked.front().move;
    m.bestScore = ranked.front().score;
    m.playedScore = playedAnswer->score;
    // With 128 to the disc, a best score of 384 against 128 for the played move is an error of
    // 256, two discs.
    m.error = std::max(0, m.bestScore - m.playedScore);
    m.depth = playedAnswer->depth;
    m.exact = playedAnswer->exact;
    return m;
}

}  // namespace

GameAnalysis analyzeGame(Engine& engine, const GameRecord& record, const SearchLimits& limits) {
    GameAnalysis analysis;
    GamePosition p = record.start();
    for (std::size_t i = 0; i < record.moves().size(); ++i) {
        const Square played = record.moves()[i];
        MoveAnalysis m = analyzeMove(engine, p, played, limits);
        m.number = static_cast<int>(i) + 1;
        if (played != NO_MOVE) {
            SideTotals& t = analysis.totals[m.side];
            t.moves += 1;
            t.error += m.error;
            t.mistakes += m.error > 0;
        }
        analysis.moves.push_back(m);
        // Passes are applied too, so that p.side() is right for the next entry.
        p.apply(played);
    }
    return analysis;
}

void printAnalysis(std::ostream& out, const GameAnalysis& analysis) {
    for (const MoveAnalysis& m : analysis.moves) {
        out << "move number=" << m.number << " side=" << sideName(m.side)
            << " played=" << notation::squareName(m.played);
        if (m.played != NO_MOVE) {
            // An error is never negative, so discs() begins it with '+', which substr(1) drops:
            // 256 is printed as 2.00.
            out << " score=" << discs(m.playedScore) << " best=" << notation::squareName(m.best)
                << " best_score=" << discs(m.bestScore) << " error=" << discs(m.error).substr(1)
                << " depth=" << m.depth << " solved=" << (m.exact ? "yes" : "no");
        }
        out << '\n';
    }
    for (Color c : {BLACK, WHITE}) {
        const SideTotals& t = analysis.totals[c];
        out << "total side=" << sideName(c) << " moves=" << t.moves
            << " error=" << discs(t.error).substr(1) << " mistakes=" << t.mistakes << '\n';
    }
}
