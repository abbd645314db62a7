// What the search benchmarks share: the engine as the game starts it, with one seed so that
// hash keys and node counts repeat, and positions of tournament games held out of training.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "GameRecords.h"
#include "ai/ComputerPlayer.h"
#include "ai/SearchContext.h"
#include "engine/Board.h"
#include "engine/Engine.h"
#include "engine/RandomSource.h"

namespace bench {

// Null, with the reason said, when the shipped data does not load.
inline Engine* startEngine() {
    setAssetReader(directoryReader(REVERSI_RESOURCES_DIR));
    Engine* engine = Engine::getInstance();
    if (computerPlayerStatus() != DataStatus::READY) {
        std::fprintf(stderr, "error: the evaluation data in %s does not load\n",
                     REVERSI_RESOURCES_DIR);
        return nullptr;
    }
    gameSearchContext().random.seed(FIXED_SEED);
    srand48(1);
    return engine;
}

// The game records stay outside the repository: the folder holding them (laid out as
// wthor/WTH_YYYY.pgn, see README.md) is named by this variable when no file is given.
constexpr const char* RECORDS_VARIABLE = "REVERSI_RECORDS";
constexpr const char* DEFAULT_ARCHIVE = "wthor/WTH_2025.pgn";

// The default archive in the records folder; empty when the variable is not set.
inline std::string defaultRecordsFile() {
    const char* folder = std::getenv(RECORDS_VARIABLE);
    if (folder == nullptr || *folder == '\0') return {};
    return std::string(folder) + "/" + DEFAULT_ARCHIVE;
}

inline void sayNoRecords(const char* program) {
    std::fprintf(stderr,
                 "error: %s reads tournament games: give a records file or set %s to the "
                 "records folder (the one holding %s; see README.md)\n",
                 program, RECORDS_VARIABLE, DEFAULT_ARCHIVE);
}

// The checked games of a records file in either form (.pgn text or .wtb binary); none, with
// the reason said, when it cannot be read.
inline std::optional<std::vector<train::GameRecord>> readGames(const std::string& path) {
    std::vector<train::GameRecord> raw;
    std::vector<std::string> notes;
    if (const std::string fault = train::readArchiveGames(path, raw, notes); !fault.empty()) {
        std::fprintf(stderr, "error: %s\n", fault.c_str());
        return std::nullopt;
    }
    train::RecordStats stats;
    auto games = train::cleanRecords(std::move(raw), stats);
    if (!notes.empty() || stats.broken > 0) {
        std::fprintf(stderr, "%s: %zu faults noted, %d damaged games skipped\n", path.c_str(),
                     notes.size(), stats.broken);
    }
    return games;
}

inline int emptiesOnBoard() {
    return BOARD_SQUARES - board.countDiscs(BLACK) - board.countDiscs(WHITE);
}

// The game's position at `empties` empty squares, reached through the engine as a game;
// false when the game ends or breaks off before.
inline bool replayTo(Engine& engine, const std::vector<Square>& moves, int empties) {
    engine.newGame();
    for (Square s : moves) {
        if (emptiesOnBoard() <= empties) break;
        if (!engine.isCanPlay(engine.turnColor)) engine.pass();
        if (!engine.isCanFlip(s)) return false;
        engine.playUser(squareColumn(s), squareRow(s));
    }
    return emptiesOnBoard() == empties && !engine.isGameOver();
}

}  // namespace bench
