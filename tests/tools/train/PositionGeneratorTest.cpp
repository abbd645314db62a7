/*
 * Tests the generator that turns game records and played-out games into chunks of training
 * positions. Most tests let a trivial deterministic player continue the openings, so that its game
 * from the start can serve as a validation game the generator is bound to run into. Positions are
 * compared through canonicalHash, which treats symmetric boards as one. The other tests cover the
 * contents of a chunk and its independence from the chunks made before it, also with the real
 * engine as the player.
 */
#include "PositionGenerator.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>

#include "BoardSymmetry.h"
#include "EnginePlayer.h"
#include "EngineSession.h"
#include "TrainTestSupport.h"

namespace {

using train::GameRecord;
using train::PositionRecord;

constexpr int CHUNKS = 4;
constexpr int RANDOM_GAMES = 12;
constexpr unsigned GAMES_SEED = 21;
constexpr int ENGINE_DEPTH = 2, ENGINE_EXACT = 6;

// Always the lowest legal square: a player whose games from the start are all the same game.
class LowestMovePlayer : public train::ContinuationPlayer {
  public:
    // The player keeps no state: its choice depends on the position alone, so there is nothing to
    // reset or to follow here.
    void startGame(const GamePosition&) override {}
    Square choose(const GamePosition& p) override {
        // Needs a position with a legal move, as an empty set would give bit 64, which is off the
        // board. Callers pass first when the side to move is stuck.
        return bitSquare(std::countr_zero(p.legalMoves()));
    }
    void played(Square) override {}
};

GameRecord recordOf(std::vector<Square> moves, bool validation) {
    GameRecord g;
    g.moves = std::move(moves);
    g.validation = validation;
    return g;
}

// The game the lowest-move player plays from the start.
std::vector<Square> lowestMoveGame() {
    std::vector<Square> moves;
    LowestMovePlayer player;
    for (GamePosition p = GamePosition::start(); !p.isOver();) {
        // Passes are made on the position but not stored in the move list. As the game is not
        // over, the other side has a move after the pass.
        if (!p.canMove()) p.pass();
        moves.push_back(player.choose(p));
        p.play(moves.back());
    }
    return moves;
}

// Random legal games, then the literal ones.
std::vector<GameRecord> trainingGames() {
    std::vector<GameRecord> games;
    std::mt19937 rng(GAMES_SEED);
    for (int g = 0; g < RANDOM_GAMES; ++g) {
        std::vector<Square> moves;
        for (GamePosition p = GamePosition::start(); !p.isOver();) {
            if (!p.canMove()) p.pass();
            std::vector<int> bits;
            for (std::uint64_t m = p.legalMoves(); m; m &= m - 1)
                bits.push_back(std::countr_zero(m));
            // The plain remainder gives the same games with every standard library, because the
            // output of mt19937 is fixed by the standard while that of its distributions is not.
            moves.push_back(bitSquare(bits[rng() % bits.size()]));
            p.play(moves.back());
        }
        games.push_back(recordOf(moves, false));
    }
    games.push_back(recordOf(train_test::moves(train_test::GAME_WITH_PASSES), false));
    games.push_back(recordOf(train_test::moves(train_test::WIPE_OUT_GAME), false));
    return games;
}

// Every position of the moves, up to symmetry.
std::set<std::uint64_t> positionsOf(const std::vector<Square>& moves) {
    std::set<std::uint64_t> hashes;
    GamePosition p = GamePosition::start();
    hashes.insert(train::canonicalHash(p));
    for (Square s : moves) {
        // The lists hold no passes, so the replay has to put them in by itself.
        p.playResolvingPass(s);
        hashes.insert(train::canonicalHash(p));
    }
    return hashes;
}

// Short random openings, most of them played on as the validation game goes.
train::GeneratorSettings settings(std::uint64_t seed) {
    // Two plies allow only a handful of different openings up to symmetry. The games therefore
    // soon meet each other and the lowest-move game, which the tests of repeats and of validation
    // positions need.
    train::GeneratorSettings s;
    s.seed = seed;
    s.gamesPerChunk = 16;
    s.selfPlayEvery = 2;
    s.maxOpeningPlies = 2;
    return s;
}

std::vector<PositionRecord> run(const train::PositionGenerator& generator,
                                train::ContinuationPlayer& player, int chunks = CHUNKS) {
    std::vector<PositionRecord> all;
    for (int c = 0; c < chunks; ++c) {
        // Fresh counts for each chunk, so that they can be compared with the records of that chunk
        // alone.
        train::ChunkStats stats;
        const auto records = generator.chunk(c, player, stats);
        EXPECT_EQ(stats.positions, static_cast<int>(records.size()));
        all.insert(all.end(), records.begin(), records.end());
    }
    return all;
}

int countIn(const std::vector<PositionRecord>& records, const std::set<std::uint64_t>& hashes) {
    int n = 0;
    for (const PositionRecord& r : records)
        n += hashes.count(train::canonicalHash(r.mover, r.opponent));
    return n;
}

TEST(PositionGenerator, NoPositionOfAValidationGameOrOfAnyRecordIsGenerated) {
    const std::vector<Square> validation = lowestMoveGame();
    std::vector<GameRecord> withValidation = trainingGames();
    withValidation.push_back(recordOf(validation, true));
    LowestMovePlayer player;
    const train::PositionGenerator generator(withValidation, settings(1));
    // The one validation game does not count as a training game.
    EXPECT_EQ(generator.trainingGames(), withValidation.size() - 1);
    const auto records = run(generator, player);
    ASSERT_FALSE(records.empty());
    // Finding none proves something only because the run without the validation game, at the end
    // of this test, does reach such positions.
    EXPECT_EQ(countIn(records, positionsOf(validation)), 0);
    for (const GameRecord& g : withValidation) EXPECT_EQ(countIn(records, positionsOf(g.moves)), 0);
    // Without the validation game among the records the same openings reach its positions.
    const auto unguarded = run(train::PositionGenerator(trainingGames(), settings(1)), player);
    EXPECT_GT(countIn(unguarded, positionsOf(validation)), 0);
}

TEST(PositionGenerator, PositionsAreDistinctPlayableAndLabelledByTheirGame) {
    LowestMovePlayer player;
    const train::PositionGenerator generator(trainingGames(), settings(3));
    train::ChunkStats stats;
    const auto records = generator.chunk(0, player, stats);
    EXPECT_EQ(stats.games, settings(3).gamesPerChunk);
    EXPECT_GT(stats.repeated, 0);  // the short openings meet again
    std::set<std::uint64_t> hashes;
    for (const PositionRecord& r : records) {
        // The insertion reports false for a hash already in the set, so a position that is a
        // turned or mirrored copy of an earlier one fails too.
        EXPECT_TRUE(hashes.insert(train::canonicalHash(r.mover, r.opponent)).second);
        EXPECT_EQ(r.mover & r.opponent, 0u);
        // The side to move must have a move: positions where it has to pass do not belong in a
        // chunk.
        EXPECT_NE(mobilityBits(r.mover, r.opponent), 0u);
        EXPECT_GE(std::popcount(r.mover | r.opponent), 5);  // at least one move from the start
        EXPECT_EQ(r.kind, train::PositionLabel::game);
        EXPECT_LE(std::abs(r.score), 64);
    }
    EXPECT_GT(records.size(), static_cast<std::size_t>(stats.games));
}

TEST(PositionGenerator, AChunkDependsOnlyOnTheSeedAndItsIndex) {
    const auto games = trainingGames();
    LowestMovePlayer player;
    const train::PositionGenerator generator(games, settings(5));
    train::ChunkStats stats;
    const auto first = generator.chunk(2, player, stats);
    // Another chunk in between shows that the generator carries nothing over from one call to the
    // next.
    generator.chunk(0, player, stats);
    EXPECT_EQ(generator.chunk(2, player, stats), first);
    EXPECT_EQ(train::PositionGenerator(games, settings(5)).chunk(2, player, stats), first);
    EXPECT_NE(generator.chunk(1, player, stats), first);
    EXPECT_NE(train::PositionGenerator(games, settings(6)).chunk(2, player, stats), first);
}

TEST(PositionGenerator, TheEnginePlaysTheSameGamesWhateverCameBefore) {
    train::startEngine(REVERSI_RESOURCES_DIR);
    train::EnginePlayer engine(ENGINE_DEPTH, ENGINE_EXACT);
    LowestMovePlayer lowest;
    const train::PositionGenerator generator(trainingGames(), settings(7));
    train::ChunkStats stats;
    const auto first = generator.chunk(1, engine, stats);
    // The result is dropped: the call is there to put the engine through other games, whose
    // leftovers must not change its moves when chunk 1 is made again.
    generator.chunk(0, engine, stats);
    EXPECT_EQ(generator.chunk(1, engine, stats), first);
    EXPECT_NE(generator.chunk(1, lowest, stats), first);  // the engine did choose the moves
}

}  // namespace
