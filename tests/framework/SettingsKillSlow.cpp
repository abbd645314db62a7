#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Harness.h"

using namespace fw;
using Clock = std::chrono::steady_clock;

namespace {

// A value big enough that each flush takes a while to write, tied to the counter so that a
// file mixing two saves would show.
std::string payloadFor(int counter) {
    std::string text;
    text.reserve(96 * 1024);
    while (text.size() < 96 * 1024) text += std::to_string(counter) + ";";
    return text;
}

// Saves ever higher counters, telling the parent after each completed flush.
[[noreturn]] void flushForever(int report) {
    Settings* s = Settings::getInstance();
    for (int i = s->getInteger("counter", 0) + 1;; ++i) {
        s->setInteger("counter", i);
        s->setString("payload", payloadFor(i));
        s->setDouble("half", i / 2.0);
        if (s->flush() && write(report, &i, sizeof i) != sizeof i) _exit(1);
    }
}

bool readReport(int fd, int& counter) {
    return read(fd, &counter, sizeof counter) == sizeof counter;
}

TEST(SettingsDurability, AKillAtAnyMomentLeavesTheLastCompleteSave) {
    Harness h;
    Settings::destroyInstance();
    std::vector<std::string> errors;
    setLogHandler([&](LogPriority p, const std::string&, const std::string& line) {
        if (p == LogPriority::Error) errors.push_back(line);
    });
    const int rounds = 30;
    int last = 0;
    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            flushForever(pipeFds[1]);
        }
        close(pipeFds[1]);
        // Time two flushes, then kill a growing fraction of a flush later, so that the kills
        // sweep the write, the sync and the rename.
        int reported = 0;
        ASSERT_TRUE(readReport(pipeFds[0], reported));
        Clock::time_point first = Clock::now();
        ASSERT_TRUE(readReport(pipeFds[0], reported));
        Clock::duration cycle = Clock::now() - first;
        std::this_thread::sleep_for(cycle * (round % 10) / 10);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (int more = 0; readReport(pipeFds[0], more);) reported = more;
        close(pipeFds[0]);

        Settings::destroyInstance();
        Settings* s = Settings::getInstance();
        int counter = s->getInteger("counter", 0);
        // The last reported save, or the one after it if the kill came between its rename
        // and its report.
        EXPECT_TRUE(counter == reported || counter == reported + 1)
            << "round " << round << ": file holds " << counter << ", last completed " << reported;
        EXPECT_EQ(s->getString("payload"), payloadFor(counter)) << "round " << round;
        EXPECT_EQ(s->getDouble("half"), counter / 2.0) << "round " << round;
        EXPECT_GT(counter, last);
        last = counter;
        Settings::destroyInstance();
    }
    setLogHandler(nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(std::filesystem::exists(h.writableDir() + "settings.xml.broken"));
}

}  // namespace
