#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Without a sound device the game says so in one line of its own; the audio libraries below
// it print nothing. (Where there is a device, nothing is printed at all.)
TEST(Audio, AMachineWithoutSoundGetsOneLineOfOurs) {
    const std::string command = std::string("env -u SDL_AUDIODRIVER ") + REVERSI_AUDIO_PROBE + " 2>&1";
    FILE* probe = popen(command.c_str(), "r");
    ASSERT_NE(probe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, probe)) output += buffer;
    ASSERT_EQ(pclose(probe), 0) << output;
    EXPECT_EQ(output.find("ALSA lib"), std::string::npos) << output;
    int lines = 0;
    for (char c : output) lines += c == '\n';
    EXPECT_LE(lines, 1) << output;
    if (lines == 1) {
        EXPECT_NE(output.find("sounds stay silent"), std::string::npos) << output;
    }
}
