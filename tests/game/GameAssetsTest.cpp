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
    // Fills the private directory and points the file search at it alone, so a test can break or
    // rename an entry without touching the resources the links lead to. The engine is attached
    // last, once the search directory is set.
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place with the name it made.
        char pattern[] = "/tmp/reversi-assets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // What the build makes, and what is committed (the computer player's data).
        for (const char* from : {REVERSI_RESOURCES_DIR, REVERSI_SOURCE_RESOURCES_DIR}) {
            // The iterator gives a directory before its contents, so the parent exists by the time
            // a link goes into it. Where both sources hold the same path, the first one keeps it,
            // since an existing target is skipped.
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
    // remove_all deletes a link and not what it points to, so the real resources stay.
    void TearDown() override { fs::remove_all(dir_); }

    // Replaces a link by a regular file with the first `keep` bytes, the middle one changed. A
    // `keep` above the file's size leaves the length as it is and only changes the byte; 1000 cuts
    // to 1000 bytes and changes byte 500; 0 leaves an empty file with nothing to change.
    void damage(const char* name, std::size_t keep) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The link must go before the write: a stream opened on it would write through to the real
        // resource.
        fs::remove(dir_ / name);
        bytes.resize(std::min(keep, bytes.size()));
        if (!bytes.empty()) bytes[bytes.size() / 2] ^= 0x5a;
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    fw::Harness h;
    fs::path dir_;
};

// Comparing with an empty list, instead of asking for empty(), prints the problems found when the
// test fails.
TEST_F(GameAssetsTest, TheBuiltResourcesAreComplete) {
    EXPECT_EQ(GameAssets::problems(), std::vector<std::string>{});
    EXPECT_TRUE(GameAssets::checkAtLaunch());
}

TEST_F(GameAssetsTest, EachMissingFileIsNamedWithWhereItWasLookedFor) {
    for (const char* name : {"title.ccz", "game.pvr.ccz", "fonts/gjgb.ttf",
                             "string/string_ja.plist", "rect256.png", "frame32.png"}) {
        SCOPED_TRACE(name);
        // The link keeps its content under a name nobody asks for, and the rename at the end of
        // the loop puts it back, so each round has one file missing.
        fs::rename(dir_ / name, dir_ / (std::string(name) + ".away"));
        const std::vector<std::string> found = GameAssets::problems();
        // Exactly one problem: a missing file must not bring further complaints from checks that
        // depend on it. The assertion also guards the reads of found[0] below.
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
        // Bytes to keep, as damage() takes them: the huge value means the full length with one
        // byte changed.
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
        // Read before damage() removes the link, as the target is needed to restore it for the
        // next case.
        const fs::path target = fs::read_symlink(link);
        damage(c.name, c.keep);
        // As at a launch: nothing of the sheet is known yet.
        fw::SpriteFrameCache::getInstance()->removeAll();
        fw::Director::getInstance()->getTextureCache()->clear();
        const std::vector<std::string> found = GameAssets::problems();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].find(c.said), std::string::npos) << found[0];
        // The damaged regular file makes way for a link to the intact resource; two cases use
        // title.ccz, and the second must start from the whole file.
        fs::remove(link);
        fs::create_symlink(target, link);
    }
}

// One damaged copy of each kind of file the check decodes: cut short, or one byte changed
// by `mask` at the first occurrence of `at` (offset `skip` into it), or else `skip`
// thousandths into the file.
TEST_F(GameAssetsTest, EachDamagedFileIsNamedWithWhereItWasFound) {
    // As `keep`, the full length; it is tested before the share is computed, so it never enters
    // the multiplication.
    constexpr std::size_t WHOLE = std::string::npos;
    struct Case {
        const char* name;
        std::size_t keep;  // bytes kept, as a share of the file in thousandths
        // Text to look for in the file, or null to place the change by share of the length.
        const char* at;
        std::size_t skip;
        // Bits to flip, 0 for none. The flips in the texts are small on purpose: 0x01 turns the p
        // of "play" into q, 0x04 turns star2.png into star6.png, 0x08 turns the x of 108 into 908,
        // and 0x40 turns the lead byte 0xe3 into 0xa3, which cannot begin a UTF-8 character.
        char mask;
        const char* said;
    } cases[] = {
        {"rect256.png", 500, nullptr, 0, 0, "the image rect256.png is damaged"},
        {"frame512.png", WHOLE, nullptr, 500, 0x10, "the image frame512.png is damaged"},
        {"fonts/gjgb.ttf", 900, nullptr, 0, 0, "the font fonts/gjgb.ttf is damaged"},
        {"fonts/gjgb.ttf", WHOLE, nullptr, 500, 0x01, "the font fonts/gjgb.ttf is damaged"},
        {"string/string_en.plist", 700, nullptr, 0, 0, "string/string_en.plist is damaged"},
        {"string/string_en.plist", WHOLE, "Lv.%d", 3, 0x01, "string/string_en.plist is damaged"},
        {"string/string_ja.plist", WHOLE, "play</key>", 0, 0x01,
         "string/string_ja.plist is damaged: text 'play' is missing"},
        {"string/string_ja.plist", WHOLE, "\xe3\x83\xaa", 0, 0x40,
         "string/string_ja.plist is damaged: text 'title' is no well-formed UTF-8"},
        {"game.plist", 600, nullptr, 0, 0, "the sprite sheet game.plist is damaged"},
        {"game.plist", WHOLE, "star2.png</key>", 4, 0x04,
         "the sprite sheet game.plist is damaged: frame star2.png is missing"},
        {"Game.plist", WHOLE, "{{108,174}", 2, 0x08,
         "the sprite sheet Game.plist is damaged: frame circle.png lies outside"},
        {"Game.plist", WHOLE, "game.pvr.ccz</string>", 1, 0x20,
         "the sprite sheet Game.plist is damaged: it does not name its texture game.pvr.ccz"},
        // A flip that still decodes, into a wrong coefficient.
        {"title.ccz", WHOLE, nullptr, 750, 0x01, "the computer player's data title.ccz is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.at ? std::string(" at ") + c.at : ""));
        const fs::path link = dir_ / c.name;
        const fs::path target = fs::read_symlink(link);
        std::ifstream in(target, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Thousandths of the size, rounded down: 500 keeps half the file, 900 all but its last
        // tenth.
        if (c.keep != WHOLE) bytes.resize(bytes.size() * c.keep / 1000);
        if (c.mask) {
            std::size_t at = bytes.size() * c.skip / 1000;
            if (c.at) {
                // The position is the match plus `skip`: for "Lv.%d" and 3 it is the percent sign,
                // which the mask 0x01 makes a dollar sign.
                at = bytes.find(c.at);
                ASSERT_NE(at, std::string::npos);
                at += c.skip;
            }
            bytes[at] = static_cast<char>(bytes[at] ^ c.mask);
        }
        // Removed first, so that the damaged bytes land in a new file and not in the resource
        // behind the link.
        fs::remove(link);
        std::ofstream(link, std::ios::binary) << bytes;

        const std::vector<std::string> found = GameAssets::problems();
        // Both results are taken while the damage is in place and judged only after the link is
        // back, so a failed expectation cannot spoil the next case.
        const bool launched = GameAssets::checkAtLaunch();
        fs::remove(link);
        fs::create_symlink(target, link);

        EXPECT_FALSE(launched);
        EXPECT_EQ(found.size(), 1u) << (found.empty() ? "" : found[0]);
        // Goes on to the next case instead of ending the test, and keeps found[0] from being read
        // when nothing was found.
        if (found.size() != 1) continue;
        EXPECT_NE(found[0].find(c.said), std::string::npos) << found[0];
        EXPECT_NE(found[0].find((dir_ / c.name).string()), std::string::npos) << found[0];
    }
    // With every link restored the check finds nothing again, so no earlier damage lingers in what
    // it reports.
    EXPECT_EQ(GameAssets::problems(), std::vector<std::string>{});
}

TEST_F(GameAssetsTest, AMissingSoundIsNoReasonToStop) {
    fs::remove(dir_ / "sound/tap.ogg");
    EXPECT_TRUE(GameAssets::checkAtLaunch());
}

}  // namespace
