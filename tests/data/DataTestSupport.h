// A private writable directory and asset directory per test, and fresh singletons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class DataTest : public ::testing::Test {
  public:
    // Forgets everything in memory, as a new process would; the settings file stays.
    static void restart();

protected:
    void SetUp() override;
    void TearDown() override;

    std::string settingsPath() const { return writableDir_ + "settings.xml"; }
    std::string readSettingsFile() const;
    void writeSettingsFile(const std::string& text) const;
    void writeAsset(const std::string& name, const std::string& text) const;

    std::string root_;
    std::string writableDir_;
    std::string assetsDir_;
};

// The stored names ("key" attributes) and values of every entry in a settings file.
struct SettingsEntry {
    std::string kind, key, value;
};
std::vector<SettingsEntry> parseSettings(const std::string& text);
