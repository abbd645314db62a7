// The local leaderboards survive a kill at any moment: a child submits ever better scores
// and is killed with SIGKILL at random times; every reload must hold the last complete
// submission (or the one in flight), never nothing and never garbage.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "services/LocalLeaderboards.h"

namespace {

constexpr int KILLS = 300;
using Board = host::LocalLeaderboards::Board;

[[noreturn]] void submitForever(const std::string& path, int start, int out) {
    host::LocalLeaderboards boards(path);
    for (int k = start;; ++k) {
        if (!boards.submit(Board::Games, k) || !boards.submit(Board::Level, 1 + k % 100)) _exit(3);
        if (write(out, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) _exit(4);
    }
}

TEST(LeaderboardKill, EveryReloadAfterAKillHoldsTheLastCompleteSubmission) {
    char pattern[] = "/tmp/reversi-boards-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/leaderboards.txt";
    {
        host::LocalLeaderboards boards(path);
        ASSERT_TRUE(boards.submit(Board::Games, 1));
        ASSERT_TRUE(boards.submit(Board::Level, 2));
    }
    int confirmed = 1;
    std::mt19937 rng(23);
    for (int round = 0; round < KILLS; ++round) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ends[0]);
            submitForever(path, confirmed + 1, ends[1]);
        }
        close(ends[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the submitting child failed on its own: " << status;
        int reported = confirmed;
        for (int k; read(ends[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k);) reported = k;
        close(ends[0]);

        const host::LocalLeaderboards reloaded(path);
        const auto games = reloaded.best(Board::Games);
        ASSERT_TRUE(games.has_value()) << "round " << round << ": the boards were lost";
        // The games board may be one submission ahead of the level board, never behind.
        ASSERT_TRUE(*games == reported || *games == reported + 1)
            << "round " << round << ": games " << *games << ", last submission " << reported;
        const auto level = reloaded.best(Board::Level);
        ASSERT_TRUE(level.has_value());
        confirmed = *games;
    }
    std::filesystem::remove_all(pattern);
}

}  // namespace
