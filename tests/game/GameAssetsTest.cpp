// The launch check of the game's files: each missing or damaged file is named with the
// directories searched, and a missing sound is no reason to stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "fw/Director.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "scenes/GameApplication.h"
#include "scenes/GameAssets.h"

namespace fs = std::filesystem;

namespace {

// A copy of the game's resources (as links) in a private directory, searched alone.
class GameAssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/reversi-assets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // What the build makes, and what is committed (the computer player's data).
        for (const char* from : {REVERSI_RESOURCES_DIR, REVERSI_SOURCE_RESOURCES_DIR}) {
            for (const auto& entry : fs::recursive_directory_iterator(from)) {
                const fs::path to = dir_ / fs::relative(entry.path(), from);
                if (entry.is_directory())
                    fs::create_directories(to);
                else if (!fs::exists(to))
                    fs::create_symlink(entry.path(), to);
            }
        }
        fw::Files::getInstance()->setSearchDirs({dir_.string() + "/"});
        GameApplication::attachEngine();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void damage(const char* name, std::size_t keep) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        fs::remove(dir_ / name);
        bytes.resize(std::min(keep, bytes.size()));
        if (!bytes.empty()) bytes[bytes.size() / 2] ^= 0x5a;
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    fw::Harness h;
    fs::path dir_;
};

TEST_F(GameAssetsTest, TheBuiltResourcesAreComplete) {
    EXPECT_EQ(GameAssets::problems(), std::vector<std::string>{});
    EXPECT_TRUE(GameAssets::checkAtLaunch());
}

TEST_F(GameAssetsTest, EachMissingFileIsNamedWithWhereItWasLookedFor) {
    for (const char* name : {"title.ccz", "game.pvr.ccz", "fonts/gjgb.ttf",
                             "string/string_ja.plist", "rect256.png", "frame32.png"}) {
        SCOPED_TRACE(name);
        fs::rename(dir_ / name, dir_ / (std::string(name) + ".away"));
        const std::vector<std::string> found = GameAssets::problems();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].find(std::string("missing ") + name), std::string::npos) << found[0];
        EXPECT_NE(found[0].find(dir_.string()), std::string::npos) << found[0];
        EXPECT_FALSE(GameAssets::checkAtLaunch());
        fs::rename(dir_ / (std::string(name) + ".away"), dir_ / name);
    }
}

TEST_F(GameAssetsTest, DamagedDataAndArchivesStopTheLaunch) {
    struct Case {
        const char* name;
        std::size_t keep;
        const char* said;
    } cases[] = {
        {"game.pvr.ccz", 100000000, "cannot be opened"},
        {"title.ccz", 1000, "title.ccz is damaged"},
        {"title.ccz", 0, "title.ccz is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " kept " + std::to_string(c.keep));
        const fs::path link = dir_ / c.name;
        const fs::path target = fs::read_symlink(link);
        damage(c.name, c.keep);
        // As at a launch: nothing of the sheet is known yet.
        fw::SpriteFrameCache::getInstance()->removeAll();
        fw::Director::getInstance()->getTextureCache()->clear();
        const std::vector<std::string> found = GameAssets::problems();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].find(c.said), std::string::npos) << found[0];
        fs::remove(link);
        fs::create_symlink(target, link);
    }
}

TEST_F(GameAssetsTest, AMissingSoundIsNoReasonToStop) {
    fs::remove(dir_ / "sound/tap.ogg");
    EXPECT_TRUE(GameAssets::checkAtLaunch());
}

}  // namespace
