#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

constexpr const char* MANY_GAMES = "1000000";  // far more than a test runs: only a signal ends it
constexpr int SIGNAL_EXIT_BASE = 128;

struct SoakRun {
    int status = -1;  // the wait status
    std::string output;
};

// Reads from `fd` until `marker` has been seen or the pipe ends.
bool readUntil(int fd, const std::string& marker) {
    std::string seen;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(marker) != std::string::npos) return true;
    }
    return false;
}

// The soak started with far too many games and sent `signal` once it is running.
SoakRun soakStoppedBy(int signal) {
    SoakRun run;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // a soak that ignores the signal ends with the test
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        execl(GAME_SOAK_PROGRAM, GAME_SOAK_PROGRAM, MANY_GAMES, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (readUntil(err[0], "soak started")) kill(child, signal);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    waitpid(child, &run.status, 0);
    close(out[0]);
    close(err[0]);  // open until the end: the soak may still report on standard error
    return run;
}

TEST(GameSoak, StopsOnASignalWithItsSummary) {
    for (int signal : {SIGINT, SIGTERM}) {
        const SoakRun run = soakStoppedBy(signal);
        ASSERT_TRUE(WIFEXITED(run.status)) << strsignal(signal) << ": killed, not stopped";
        EXPECT_EQ(WEXITSTATUS(run.status), SIGNAL_EXIT_BASE + signal);
        EXPECT_EQ(run.output.rfind("soak games=", 0), 0u) << run.output;
        EXPECT_NE(run.output.find(std::string(" stopped_by=SIG") + sigabbrev_np(signal) + "\n"),
                  std::string::npos)
            << run.output;
    }
}

}  // namespace
