#include "EnginePlayer.h"

#include <cstdio>
#include <cstdlib>

#include "EngineSession.h"
#include "ai/ComputerPlayer.h"
#include "ai/RootSearch.h"
#include "ai/SearchContext.h"
#include "engine/Board.h"
#include "engine/Engine.h"
#include "engine/RandomSource.h"

namespace train {

void EnginePlayer::startGame(const GamePosition& p) {
    // The new game draws its hash keys from the random source (and so decides which table
    // entries collide): the same seed for every game.
    gameSearchContext().random.seed(FIXED_SEED);
    setEnginePosition(p);
}

Square EnginePlayer::choose(const GamePosition& p) {
    if (!(enginePosition(p.side()) == p)) {
        std::fprintf(stderr, "error: the engine's board left the generated game\n");
        std::exit(1);
    }
    return computeMove(gameSearchContext(), board, p.side(), {.keepHistory = true, .useBook = false},
                       depth_, exactEmpties_, exactEmpties_, nullptr);
}

void EnginePlayer::played(Square move) {
    Engine* engine = Engine::getInstance();
    if (move == NO_MOVE) {
        engine->pass();
    } else {
        engine->playUser(squareColumn(move), squareRow(move));
    }
}

}  // namespace train
