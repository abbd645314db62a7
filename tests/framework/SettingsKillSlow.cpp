#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Harness.h"

using namespace fw;

namespace {

// A value big enough that each flush takes a while to write, tied to the counter so that a
// file mixing two saves would show.
std::string payloadFor(int counter) {
    std::string text;
    text.reserve(96 * 1024);
    while (text.size() < 96 * 1024) text += std::to_string(counter) + ";";
    return text;
}

[[noreturn]] void flushForever() {
    Settings* s = Settings::getInstance();
    for (int i = s->getInteger("counter", 0) + 1;; ++i) {
        s->setInteger("counter", i);
        s->setString("payload", payloadFor(i));
        s->setDouble("half", i / 2.0);
        s->flush();
    }
}

TEST(SettingsDurability, AKillAtAnyMomentLeavesTheLastCompleteSave) {
    Harness h;
    Settings::destroyInstance();
    int last = 0;
    std::vector<std::string> errors;
    setLogHandler([&](LogPriority p, const std::string&, const std::string& line) {
        if (p == LogPriority::Error) errors.push_back(line);
    });
    for (int round = 0; round < 30; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) flushForever();
        // Kill times spread over a few flushes, so some land inside a write, some inside
        // the sync and some at the rename.
        std::this_thread::sleep_for(std::chrono::microseconds(3000 + (round * 7919) % 40000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Settings::destroyInstance();
        Settings* s = Settings::getInstance();
        int counter = s->getInteger("counter", 0);
        EXPECT_GE(counter, last) << "round " << round << ": an older save came back";
        if (counter > 0) {
            EXPECT_EQ(s->getString("payload"), payloadFor(counter)) << "round " << round;
            EXPECT_EQ(s->getDouble("half"), counter / 2.0) << "round " << round;
        }
        last = counter;
        Settings::destroyInstance();
    }
    setLogHandler(nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(std::filesystem::exists(h.writableDir() + "settings.xml.broken"));
    EXPECT_GT(last, 30) << "the children got some flushes done";
}

}  // namespace
