#include "PositionGenerator.h"

#include <algorithm>
#include <bit>

#include "BoardSymmetry.h"
#include "engine/Bitboard.h"

namespace train {

namespace {

constexpr int LAST_PLY = 59;  // the last ply at which a move remains
constexpr int PLIES_PER_GAME = 60;
constexpr int LEAVE_TRIES = 4;  // plies tried for leaving a record before the game is passed over
// Spreads the seed and the game's number over the generator's state (splitmix64's steps).
constexpr std::uint64_t SEED_STEP = 0x9e3779b97f4a7c15, SEED_MIX_1 = 0xbf58476d1ce4e5b9,
                        SEED_MIX_2 = 0x94d049bb133111eb;
constexpr int SEED_SHIFT_1 = 30, SEED_SHIFT_2 = 27, SEED_SHIFT_3 = 31;

std::uint64_t gameSeed(std::uint64_t seed, std::uint64_t game) {
    std::uint64_t x = seed + SEED_STEP * (game + 1);
    x = (x ^ (x >> SEED_SHIFT_1)) * SEED_MIX_1;
    x = (x ^ (x >> SEED_SHIFT_2)) * SEED_MIX_2;
    return x ^ (x >> SEED_SHIFT_3);
}

int uniform(std::mt19937_64& rng, int n) {
    return static_cast<int>(rng() % static_cast<std::uint64_t>(n));
}

// A random legal move of the side to move, other than `avoid` when there is another; NO_MOVE
// when there is none.
Square randomMove(const GamePosition& p, std::mt19937_64& rng, Square avoid = NO_MOVE) {
    std::uint64_t moves = p.legalMoves();
    const std::uint64_t avoided = bitOfSquare(avoid);
    if (moves != avoided) moves &= ~avoided;
    if (moves == 0) return NO_MOVE;
    for (int k = uniform(rng, std::popcount(moves)); k > 0; --k) moves &= moves - 1;
    return bitSquare(std::countr_zero(moves));
}

}  // namespace

struct PositionGenerator::GameState {
    std::vector<GamePosition> met;  // the game's positions not of the records, in order
    ChunkStats* stats;
};

std::vector<bool> firstOfEachHash(const std::vector<std::uint64_t>& hashes) {
    std::vector<std::pair<std::uint64_t, std::size_t>> order(hashes.size());
    for (std::size_t i = 0; i < hashes.size(); ++i) order[i] = {hashes[i], i};
    std::sort(order.begin(), order.end());
    std::vector<bool> first(hashes.size(), false);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || order[i].first != order[i - 1].first) first[order[i].second] = true;
    }
    return first;
}

PositionGenerator::PositionGenerator(const std::vector<GameRecord>& games,
                                     GeneratorSettings settings)
    : settings_(settings) {
    for (const GameRecord& g : games) {
        if (!g.validation) training_.push_back(g.moves);
        GamePosition p = GamePosition::start();
        recordHashes_.push_back(canonicalHash(p));
        for (Square s : g.moves) {
            if (!p.playResolvingPass(s)) break;
            recordHashes_.push_back(canonicalHash(p));
            // A position where the side to move has no move is the record's with the other side
            // to move too (the last position included).
            if (!p.canMove()) {
                recordHashes_.push_back(canonicalHash(p.opponentDiscs(), p.moverDiscs()));
            }
        }
    }
    std::sort(recordHashes_.begin(), recordHashes_.end());
    recordHashes_.erase(std::unique(recordHashes_.begin(), recordHashes_.end()),
                        recordHashes_.end());
}

bool PositionGenerator::excludes(const GamePosition& p) const {
    return std::binary_search(recordHashes_.begin(), recordHashes_.end(), canonicalHash(p));
}

// The record's moves up to a random ply, then a move the record did not play there.
bool PositionGenerator::leaveRecord(const std::vector<Square>& moves, std::mt19937_64& rng,
                                    GamePosition& p) const {
    if (moves.empty()) return false;
    const int leave = uniform(rng, static_cast<int>(moves.size()));
    p = GamePosition::start();
    for (int i = 0; i < leave; ++i) {
        if (!p.playResolvingPass(moves[i])) return false;
    }
    if (!p.canMove()) p.pass();
    const Square s = randomMove(p, rng, moves[leave]);
    return s != NO_MOVE && s != moves[leave] && p.play(s);
}

bool PositionGenerator::playOpening(std::mt19937_64& rng, GamePosition& p) const {
    p = GamePosition::start();
    const int plies = 1 + uniform(rng, settings_.maxOpeningPlies);
    for (int i = 0; i < plies && !p.isOver(); ++i) {
        if (!p.canMove()) p.pass();
        p.play(randomMove(p, rng));
    }
    return !p.isOver();
}

GamePosition PositionGenerator::playOut(GamePosition p, int deviations, std::mt19937_64& rng,
                                        ContinuationPlayer& player, GameState& state) const {
    std::uint64_t randomPlies = 0;  // bit n: a random move at ply n
    for (int i = 0; i < deviations && p.ply() < LAST_PLY; ++i)
        randomPlies |= std::uint64_t{1} << (p.ply() + 1 + uniform(rng, LAST_PLY - p.ply()));
    state.met.clear();
    player.startGame(p);
    while (true) {
        if (!p.canMove()) {
            if (!p.pass()) break;  // the game is over
            player.played(NO_MOVE);
        }
        if (excludes(p)) {
            ++state.stats->excluded;
        } else {
            state.met.push_back(p);
        }
        const Square s = randomPlies >> p.ply() & 1 ? randomMove(p, rng) : player.choose(p);
        if (!p.play(s)) break;  // a player that breaks the rules ends its game
        player.played(s);
    }
    return p;
}

std::vector<PositionRecord> PositionGenerator::chunk(int index, ContinuationPlayer& player,
                                                     ChunkStats& stats) const {
    const std::size_t most = static_cast<std::size_t>(settings_.gamesPerChunk) * PLIES_PER_GAME;
    std::vector<PositionRecord> out;
    std::vector<std::uint64_t> hashes;
    out.reserve(most);
    hashes.reserve(most);
    GameState state;
    state.stats = &stats;
    state.met.reserve(PLIES_PER_GAME);
    for (int k = 0; k < settings_.gamesPerChunk; ++k) {
        const std::uint64_t game = static_cast<std::uint64_t>(index) * settings_.gamesPerChunk + k;
        std::mt19937_64 rng(gameSeed(settings_.seed, game));
        const int deviations = 1 + uniform(rng, settings_.maxDeviations);
        GamePosition p, end;
        const bool selfPlay =
            training_.empty() || game % settings_.selfPlayEvery ==
                                     static_cast<std::uint64_t>(settings_.selfPlayEvery - 1);
        if (selfPlay) {
            if (!playOpening(rng, p)) continue;
            end = playOut(p, deviations - 1, rng, player, state);
        } else {
            // The record games in turn, each left at other plies the next time round.
            const std::uint64_t recordGame = game - game / settings_.selfPlayEvery;
            const std::vector<Square>& record = training_[recordGame % training_.size()];
            bool left = false;
            for (int t = 0; t < LEAVE_TRIES && !left; ++t) left = leaveRecord(record, rng, p);
            if (!left) continue;
            end = playOut(p, deviations - 1, rng, player, state);
        }
        ++stats.games;
        const int marginForBlack = end.finalMargin(BLACK);
        for (const GamePosition& m : state.met) {
            PositionRecord r = recordOf(m);
            r.kind = PositionLabel::game;
            r.score =
                static_cast<std::int8_t>(m.side() == BLACK ? marginForBlack : -marginForBlack);
            out.push_back(r);
            hashes.push_back(canonicalHash(m));
        }
    }
    // Repeats are left out once the chunk is played: the first of each is kept.
    const std::vector<bool> first = firstOfEachHash(hashes);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (first[i]) out[kept++] = out[i];
    }
    stats.repeated = static_cast<int>(out.size() - kept);
    out.resize(kept);
    stats.positions = static_cast<int>(kept);
    return out;
}

}  // namespace train
