// The tools make the same bytes on every run, so a rebuild never changes a shipped asset.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AssetFiles.h"

namespace {

namespace fs = std::filesystem;

// Runs the art and sound tools into a folder emptied for each test and compares every named
// output, byte for byte, with the resource already built. The tests differ only in the tool,
// names, resource prefix and output folder they hand to expectSameAsBuilt; a file the tool writes
// beyond those names goes unnoticed.
class FreshDirectory : public testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::path(testing::TempDir()) /
            ("reversi-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run with the same seed must go first: create_directories returns
        // false for a folder that already exists, which would fail the assertion below.
        fs::remove_all(dir_);
        ASSERT_TRUE(fs::create_directories(dir_));
    }
    void TearDown() override { fs::remove_all(dir_); }

    // OUT is the folder the tool writes, made by the tool when it is missing.
    void expectSameAsBuilt(const std::string& tool, const std::vector<std::string>& files,
                           const std::string& builtPrefix, const fs::path& out) {
        const std::string command = "'" + tool + "' '" + out.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        for (const std::string& name : files) {
            const auto fresh = assets::readFile((out / name).string());
            // Two empty files would compare equal, so emptiness is checked on its own.
            EXPECT_FALSE(fresh.empty()) << name;
            // The prefix is joined as plain text, so "sound/" needs its slash; the fresh files lie
            // directly in `out`.
            EXPECT_TRUE(fresh == assets::readFile(assets::resourcePath(builtPrefix + name)))
                << name;
        }
    }

    fs::path dir_;
};

std::vector<std::string> artFiles() {
    // Two names differ only in case, so the output folder needs a case-sensitive file system.
    std::vector<std::string> files = {"game.plist", "Game.plist", "game.pvr.ccz"};
    for (int step : {32, 64, 96, 128, 192, 256, 320, 384, 448, 512}) {
        files.push_back("rect" + std::to_string(step) + ".png");
        files.push_back("frame" + std::to_string(step) + ".png");
    }
    return files;
}

TEST_F(FreshDirectory, ArtToolRedrawsIdenticalFiles) {
    expectSameAsBuilt(REVERSI_ART_TOOL, artFiles(), "", dir_);
}

TEST_F(FreshDirectory, ArtToolMakesAMissingOutputFolderWithItsParents) {
    expectSameAsBuilt(REVERSI_ART_TOOL, artFiles(), "", dir_ / "missing" / "art");
}

TEST_F(FreshDirectory, SoundToolResynthesisesIdenticalFiles) {
    expectSameAsBuilt(REVERSI_SOUND_TOOL,
                      {"decide.ogg", "lose.ogg", "tap.ogg", "win.ogg", "cancel.ogg", "pass.ogg"},
                      "sound/", dir_);
}

}  // namespace
