// The computer's search on the worker thread plays exactly the moves of the search on the
// game's thread, and a search stopped part-way leaves nothing behind.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "SearchFixture.h"
#include "engine/Engine.h"

namespace {

constexpr std::uint64_t DIGEST_START = 14695981039346656037ull;  // FNV-1a
constexpr std::uint64_t DIGEST_STEP = 1099511628211ull;

// How the computer's moves are asked for: all at once (tools and tests), in the play
// screen's steps on the game's thread (the tests' frame loops), or with the search on the
// worker thread (the hosts).
enum class MoveMode { AT_ONCE, STEPS_HERE, STEPS_BESIDE };

struct FixedGame {
    int blackLevel, whiteLevel;
    std::uint32_t seed;
    std::uint64_t digest;  // of the moves played while every search ran on the game's thread
};

class BackgroundSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = startGameEngine();
        ASSERT_EQ(computerPlayerStatus(), DataStatus::READY);
    }
    void TearDown() override { Engine::setBackgroundSearch(false); }

    // The seeds as at a fresh start: what is searched next draws the same noise and schedules.
    static void reseed(std::uint32_t seed) {
        gameSearchContext().random.seed(seed);
        srand48(seed);
    }

    // The computer's move; the steps ask for it every "frame" until it is ready.
    int computerMove(MoveMode mode) {
        if (mode == MoveMode::AT_ONCE) return engine->playCom();
        Engine::setBackgroundSearch(mode == MoveMode::STEPS_BESIDE);
        engine->startCom();
        while (!engine->isComReady()) {
            ++framesWaited;
            std::this_thread::yield();
        }
        return engine->finishCom();
    }

    int computerMoveBeside() { return computerMove(MoveMode::STEPS_BESIDE); }

    // A whole game between the computer's two colours: the digest of its moves and passes.
    std::uint64_t playFixedGame(const FixedGame& game, MoveMode mode) {
        reseed(game.seed);
        engine->newGame();
        engine->userColor = WHITE;
        engine->setLevel(BLACK, game.blackLevel);
        engine->setLevel(WHITE, game.whiteLevel);
        std::uint64_t digest = DIGEST_START;
        while (!engine->isGameOver()) {
            int move = NO_MOVE;
            if (engine->isCanPlay(engine->turnColor)) {
                move = computerMove(mode);
            } else {
                engine->pass();
            }
            digest = (digest ^ static_cast<std::uint64_t>(move + 1)) * DIGEST_STEP;
        }
        return digest;
    }

    Engine* engine = nullptr;
    int framesWaited = 0;
};

// One fixed game a case, so that a slow build (the thread sanitizer's) can take the first.
class FixedGameTest : public BackgroundSearchTest, public ::testing::WithParamInterface<FixedGame> {};

TEST_P(FixedGameTest, EveryWayOfAskingPlaysTheSameMoves) {
    const FixedGame& game = GetParam();
    for (MoveMode mode : {MoveMode::AT_ONCE, MoveMode::STEPS_HERE, MoveMode::STEPS_BESIDE}) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)));
        framesWaited = 0;
        const std::uint64_t digest = playFixedGame(game, mode);
        EXPECT_EQ(digest, game.digest) << std::hex << digest;
        if (mode != MoveMode::STEPS_BESIDE) {
            EXPECT_EQ(framesWaited, 0) << "on the game's thread every move is ready at once";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, FixedGameTest,
                         ::testing::Values(FixedGame{5, 40, 11, 0x31fc93adc9232fb6},
                                           FixedGame{70, 30, 12, 0x67761867a4c4cb1b},
                                           FixedGame{100, 95, 13, 0xc05754ac1ad388ef},
                                           FixedGame{90, 100, 14, 0x6053176a552a41cb}),
                         [](const ::testing::TestParamInfo<FixedGame>& info) {
                             return "Black" + std::to_string(info.param.blackLevel) + "White" +
                                    std::to_string(info.param.whiteLevel);
                         });

// Stopped at once or part-way (after the worker has had some time: the outcome is the same
// whenever the stop lands), a search plays nothing, changes nothing of the game, and the
// next position searches as if the stopped search had never run.
TEST_F(BackgroundSearchTest, AStoppedSearchLeavesNothingBehind) {
    constexpr int LEVEL = 100;
    constexpr std::uint32_t SEED = 7;
    std::mt19937 rng(SEED);
    engine->newGame();
    while (board.ply < 24) {
        ASSERT_TRUE(engine->isCanPlay(engine->turnColor));
        board.generateMoves(engine->turnColor);
        const Square s = board.moveList[board.ply][rng() % board.moveListLength[board.ply]];
        engine->playUser(squareColumn(s), squareRow(s));
    }
    const Color side = engine->turnColor;
    Color cells[64];
    for (int i = 0; i < 64; ++i) cells[i] = static_cast<Color>(engine->getDisk(i % 8, i / 8));
    auto setUp = [&] {
        srand48(SEED);
        engine->setPosition(cells, side);
        engine->setLevel(side, LEVEL);
    };
    reseed(SEED);
    setUp();
    const int fresh = engine->playCom();

    const std::chrono::milliseconds stopAfter[] = {std::chrono::milliseconds(0),
                                                   std::chrono::milliseconds(20)};
    for (const auto wait : stopAfter) {
        SCOPED_TRACE("stopped after " + std::to_string(wait.count()) + " ms");
        reseed(SEED);
        setUp();
        const int recordIndex = engine->recordIndex;
        RandomSource random = gameSearchContext().random;
        Engine::setBackgroundSearch(true);
        engine->startCom();
        std::this_thread::sleep_for(wait);
        engine->cancelCom();
        RandomSource randomAfter = gameSearchContext().random;
        for (int draw = 0; draw < 4; ++draw) EXPECT_EQ(randomAfter.next(), random.next());
        EXPECT_FALSE(engine->isComStarted());
        EXPECT_FALSE(engine->isComReady());
        EXPECT_EQ(engine->turnColor, side);
        EXPECT_EQ(engine->recordIndex, recordIndex);
        for (int i = 0; i < 64; ++i) ASSERT_EQ(engine->getDisk(i % 8, i / 8), cells[i]) << i;

        setUp();
        EXPECT_EQ(engine->playCom(), fresh) << "on the game's thread";
        setUp();
        EXPECT_EQ(computerMoveBeside(), fresh) << "on the worker";
    }
}

}  // namespace
