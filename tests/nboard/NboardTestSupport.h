// Shared pieces of the protocol tests: whole games as literals, the engine with the shipped
// data, and an exact solver on positions to check scores against.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "GameRecord.h"
#include "MoveText.h"
#include "ai/ComputerPlayer.h"
#include "ai/SearchContext.h"
#include "engine/Bitboard.h"
#include "engine/Engine.h"
#include "engine/Notation.h"
#include "engine/RandomSource.h"

// Random legal games, made once for these tests. Passes are written "pa".
// Full board; white passes at entry 59, black at entry 61: "... f2 pa a1 pa b1".
constexpr const char* GAME_WITH_TWO_PASSES =
    "d3c3b3e3f3c5f6g2b5c6f4a5h1f5d6e7d7e6d8c4c7b7a8b6a4f8g4b4e8a3a7g5g8c2h4g3a2h3c1d1d2e1"
    "f1f7a6h6e2b8g7c8h5g6h2h7h8g1b2f2paa1pab1";
// A pass at entry 9, early in the game; 40-24 at the end.
constexpr const char* GAME_WITH_EARLY_PASS =
    "d3c3e6d2d1e1b2c1paa3a1b4b3d6b5f4e3f3e2a5g5b6b7f5f6c7g3h3c2e7c5h5d7g6e8f2h7g4g2f7h6"
    "g7f8a4c4h8a7g1f1a2h4c6b1c8h1b8g8d8a6h2a8";
// Ends 25-38 with one square left empty that neither side can take.
constexpr const char* GAME_ENDING_WITH_AN_EMPTY =
    "f5f4c3g6f3c5d6f2b5c4g3a6f6c2e3g4b3g7d3h4b1c7e7d2b8e6a5e2f7d7b4b2f8d8e1b7h2b6h5a4h7d1"
    "a3h6e8f1a7g8h8g2g5c6a2a8h3a1c8g1pac1";

inline GameRecord gameOf(const char* moves) {
    Parsed<GameRecord> record = readMoveList(moves, GamePosition::start());
    EXPECT_TRUE(record) << record.error;
    return record ? *record.value : GameRecord();
}

inline Engine& testEngine() {
    setAssetReader(directoryReader(REVERSI_RESOURCES_DIR));
    Engine* engine = Engine::getInstance();
    EXPECT_EQ(computerPlayerStatus(), DataStatus::READY);
    gameSearchContext().random.seed(1);
    srand48(1);
    return *engine;
}

// The final margin for the side to move under best play on both sides, by plain minimax.
inline int exactValue(GamePosition p) {
    if (p.isOver()) return p.finalMargin(p.side());
    if (p.mustPass()) {
        p.pass();
        return -exactValue(p);
    }
    int best = -BOARD_SQUARES - 1;
    for (std::uint64_t m = p.legalMoves(); m != 0; m &= m - 1) {
        GamePosition q = p;
        q.play(bitSquare(std::countr_zero(m)));
        best = std::max(best, -exactValue(q));
    }
    return best;
}

// Blank-separated words of a line.
inline std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// A signed decimal with exactly `places` digits after the point ("-1.25" for 2).
inline bool isDecimal(const std::string& text, std::size_t places) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos || text.size() - point - 1 != places) return false;
    const std::size_t from = !text.empty() && text[0] == '-' ? 1 : 0;
    if (point == from) return false;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (i != point && (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

inline bool isWholeNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Moves written one after another, "F5D6PA": nullopt unless every pair is a move.
inline std::optional<std::vector<Square>> protocolMoves(const std::string& text) {
    if (text.empty() || text.size() % 2 != 0) return std::nullopt;
    std::vector<Square> moves;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::string pair = text.substr(i, 2);
        const bool upper = pair == "PA" || (pair[0] >= 'A' && pair[0] <= 'H');
        const auto token = notation::parseMove(pair);
        if (!upper || !token) return std::nullopt;
        moves.push_back(*token);
    }
    return moves;
}

inline std::vector<Square> legalSquares(const GamePosition& p) {
    std::vector<Square> out;
    for (std::uint64_t m = p.legalMoves(); m != 0; m &= m - 1) {
        out.push_back(bitSquare(std::countr_zero(m)));
    }
    return out;
}
