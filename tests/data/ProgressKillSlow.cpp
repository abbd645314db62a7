// Progress survives a kill at any moment: a child saves in a loop and is killed with SIGKILL
// at random times; every next launch must load the last complete save, never the defaults
// and never anything in between. Each save is told apart by its games count, which a save
// takes as it is (the level only ever grows).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "DataTestSupport.h"
#include "data/GameData.h"

namespace {

constexpr int KILLS = 300;
constexpr int FIRST_COUNT = 1;  // saved counts start above the default 0

int gamesOf(long k) {
    return FIRST_COUNT + static_cast<int>(k);
}

// Saves gamesOf(start), gamesOf(start + 1), ... and reports each finished save on `out`.
[[noreturn]] void saveForever(long start, int out) {
    GameData* data = GameData::getInstance();
    for (long k = start;; ++k) {
        data->setGames(gamesOf(k));
        if (!data->save()) _exit(3);
        if (write(out, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) _exit(4);
    }
}

using ProgressKillTest = DataTest;

TEST_F(ProgressKillTest, EveryLaunchAfterAKillLoadsTheLastCompleteSave) {
    GameData::getInstance()->setGames(gamesOf(0));
    ASSERT_TRUE(GameData::getInstance()->save());
    long confirmed = 0;  // the last save known to be complete
    std::mt19937 rng(17);
    for (int round = 0; round < KILLS; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            saveForever(confirmed + 1, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed on its own: " << status;
        long reported = confirmed;
        for (long k; read(pipeEnds[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k);)
            reported = k;
        close(pipeEnds[0]);

        restart();
        GameData* data = GameData::getInstance();
        data->load();
        // The save in flight when the kill came may or may not have completed.
        const bool lastReported = data->getGames() == gamesOf(reported);
        const bool inFlight = data->getGames() == gamesOf(reported + 1);
        ASSERT_TRUE(lastReported || inFlight)
            << "kill " << round << ": loaded " << data->getGames() << " games, last save "
            << gamesOf(reported);
        confirmed = inFlight && !lastReported ? reported + 1 : reported;
    }
}

}  // namespace
