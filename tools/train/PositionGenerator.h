// Positions beyond the records for training the evaluation: games that leave a record game by
// one to three random moves and are played on by our engine, and games played by our engine
// from random openings. Each position is kept once up to the board's symmetries, and never one
// of a record game: the validation games' positions stay unseen by the fit, and the records'
// own positions are labelled from the records already.
//
// A chunk is a fixed range of games; its positions depend only on the games, the settings,
// its index and the player, so that chunks can be made apart, in any order, and made again.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "GameRecords.h"
#include "PositionFile.h"
#include "engine/GamePosition.h"

namespace train {

// Who plays the generated games' moves that are not random.
class ContinuationPlayer {
  public:
    virtual ~ContinuationPlayer() = default;
    // A game goes on from p (whose side to move may have to pass first).
    virtual void startGame(const GamePosition& p) = 0;
    // A legal move for the side to move at p, the position after every move told since.
    virtual Square choose(const GamePosition& p) = 0;
    // The game went on by `move`, or by a pass for NO_MOVE.
    virtual void played(Square move) = 0;
};

struct GeneratorSettings {
    std::uint64_t seed = 1;
    int gamesPerChunk = 64;
    int selfPlayEvery = 4;     // every fourth game from a random opening, the rest from records
    int maxDeviations = 3;     // random moves, the one off a record (or the opening) as one
    int maxOpeningPlies = 16;  // random moves from the start of a self-played game
};

struct ChunkStats {
    int games = 0;      // played out (a record game with no other move where tried is not)
    int positions = 0;  // kept
    int excluded = 0;   // positions of the records
    int repeated = 0;   // positions met before in the chunk, or images of them
};

// For each hash, whether it is the first of its value in the list.
std::vector<bool> firstOfEachHash(const std::vector<std::uint64_t>& hashes);

class PositionGenerator {
  public:
    // `games`: the records; only the training ones are left, every one's positions excluded.
    PositionGenerator(const std::vector<GameRecord>& games, GeneratorSettings settings);

    // The chunk's positions in the order met, each labelled with the final margin of the game
    // it was generated in (kind `game`), distinct up to symmetry within the chunk.
    std::vector<PositionRecord> chunk(int index, ContinuationPlayer& player,
                                      ChunkStats& stats) const;

    bool excludes(const GamePosition& p) const;
    std::size_t trainingGames() const { return training_.size(); }

  private:
    struct GameState;
    bool leaveRecord(const std::vector<Square>& moves, std::mt19937_64& rng, GamePosition& p) const;
    bool playOpening(std::mt19937_64& rng, GamePosition& p) const;
    // The game played to its end from p, `deviations` of its moves random; the final position.
    GamePosition playOut(GamePosition p, int deviations, std::mt19937_64& rng,
                         ContinuationPlayer& player, GameState& state) const;

    std::vector<std::vector<Square>> training_;
    std::vector<std::uint64_t> recordHashes_;  // sorted
    GeneratorSettings settings_;
};

}  // namespace train
