// Two processes playing on one data folder (two windows of the game): every save merges with
// what the other saved, so no game, level or best win is lost, whatever the order.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/GameData.h"
#include "fw/Files.h"

namespace {

using TwoWriters = DataTest;
using Step = std::function<bool(GameData*)>;

GameData* launch() {
    DataTest::restart();
    GameData* data = GameData::getInstance();
    data->load();
    return data;
}

// One finished game at the current highest level: a win (discs given) unlocks the next one.
Step play(int winner = 0, int loser = 0) {
    return [=](GameData* data) {
        data->addGame();
        if (winner > loser) {
            data->setDisk(data->highestLevel, winner, loser);
            if (data->highestLevel < GameData::LEVEL_COUNT) ++data->highestLevel;
        }
        return data->save();
    };
}

std::pair<int, int> best(const GameData* data, int level) {
    return {data->disk[2 * (level - 1)], data->disk[2 * (level - 1) + 1]};
}

// Another process on the same folder: it loads when started, then runs each step it is sent.
class OtherProcess {
  public:
    // `folder`: a data folder of its own instead of ours (another tab's copy of the store).
    explicit OtherProcess(std::vector<Step> steps, const std::string& folder = {}) {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(toParent[0]);
            if (!folder.empty()) fw::Files::getInstance()->setWritableDir(folder);
            GameData* data = launch();
            char step = 0;
            while (read(toChild[0], &step, 1) == 1) {
                char ok = static_cast<size_t>(step) < steps.size() && steps[step](data);
                if (write(toParent[1], &ok, 1) != 1) _exit(2);
            }
            _exit(0);
        }
        close(toChild[0]);
        close(toParent[1]);
        in_ = toParent[0];
        out_ = toChild[1];
    }
    ~OtherProcess() { finish(); }

    bool started() const { return pid_ > 0; }
    // Runs step `index` there and waits for it; false when it failed.
    bool run(size_t index) {
        char step = static_cast<char>(index), ok = 0;
        return write(out_, &step, 1) == 1 && read(in_, &ok, 1) == 1 && ok;
    }
    void finish() {
        if (pid_ <= 0) return;
        close(out_);
        close(in_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
};

TEST_F(TwoWriters, GamesLevelsAndBestWinsOfBothAreKeptInAnyOrder) {
    GameData* ours = launch();
    // Both have loaded the fresh folder before either saves.
    OtherProcess other({play(50, 10), play(), [](GameData* d) {
                            d->sound = false;
                            return d->save();
                        }});
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(play(40, 24)(ours));
    ASSERT_TRUE(other.run(0));  // the other's own win of level 1, better than ours
    ASSERT_TRUE(play(33, 31)(ours));
    // A save brings in what the other saved.
    EXPECT_EQ(best(ours, 1), std::make_pair(50, 10));
    EXPECT_EQ(ours->getGames(), 3);
    ASSERT_TRUE(play()(ours));
    ASSERT_TRUE(other.run(1));
    ASSERT_TRUE(other.run(2));
    other.finish();

    GameData* next = launch();
    EXPECT_EQ(next->getGames(), 5) << "3 games here, 2 there";
    EXPECT_EQ(next->highestLevel, 3);
    EXPECT_EQ(best(next, 1), std::make_pair(50, 10));
    EXPECT_EQ(best(next, 2), std::make_pair(33, 31));
    EXPECT_FALSE(next->sound) << "the latest change of a plain setting wins";
}

TEST_F(TwoWriters, SavesAtTheSameMomentLoseNoGame) {
    constexpr int GAMES = 150;
    launch();
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GameData* data = launch();
            for (int i = 0; i < GAMES; ++i)
                if (!play()(data)) _exit(3);
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(launch()->getGames(), 2 * GAMES);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(writableDir_))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.xml"}) << "no temporary file is left";
}

// A screen that shows progress takes in what the other saved, and writes nothing for it.
TEST_F(TwoWriters, RefreshTakesInTheOthersSaveWithoutWriting) {
    GameData* ours = launch();
    ASSERT_TRUE(play()(ours));
    EXPECT_FALSE(ours->refresh()) << "nothing new";
    OtherProcess other({play(40, 20), play(36, 28)});
    ASSERT_TRUE(other.run(0));
    ASSERT_TRUE(other.run(1));
    other.finish();
    const std::string theirs = readSettingsFile();
    ours->sound = false;  // a change of ours not saved yet
    ASSERT_TRUE(ours->refresh());
    EXPECT_EQ(ours->highestLevel, 3);
    EXPECT_EQ(ours->getGames(), 3);
    EXPECT_FALSE(ours->sound);
    EXPECT_EQ(readSettingsFile(), theirs);
    ASSERT_TRUE(ours->saveIfChanged());
    GameData* next = launch();
    EXPECT_EQ(next->getGames(), 3);
    EXPECT_EQ(next->highestLevel, 3);
    EXPECT_FALSE(next->sound);
}

// The page's store lasts only once written on from memory: a tab whose file is replaced by
// another tab's, before its own flush lasted, still adds its games, and only once.
TEST_F(TwoWriters, AReplacedStoreKeepsWhatHadNotYetLasted) {
    namespace fs = std::filesystem;
    const std::string otherTab = root_ + "/other/";
    fs::create_directories(otherTab);
    auto takeOthers = [&] {
        fs::copy_file(otherTab + "settings.xml", settingsPath(),
                      fs::copy_options::overwrite_existing);
    };
    GameData* ours = launch();
    ours->durableOnFlush = false;
    ASSERT_TRUE(play(40, 24)(ours));  // flushed, never lasted
    {
        OtherProcess other({play(), play()}, otherTab);  // grown from the fresh store
        ASSERT_TRUE(other.run(0));
        ASSERT_TRUE(other.run(1));
    }
    takeOthers();
    ASSERT_TRUE(play()(ours));
    EXPECT_EQ(ours->getGames(), 4);
    EXPECT_EQ(ours->highestLevel, 2);
    EXPECT_EQ(best(ours, 1), std::make_pair(40, 24));
    ours->markDurable();
    fs::copy_file(settingsPath(), otherTab + "settings.xml", fs::copy_options::overwrite_existing);
    {
        OtherProcess other({play()}, otherTab);  // grown from our lasting save
        ASSERT_TRUE(other.run(0));
    }
    takeOthers();
    ASSERT_TRUE(ours->refresh());
    EXPECT_EQ(ours->getGames(), 5) << "a lasting save is not counted twice";
}

}  // namespace
