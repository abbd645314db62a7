// The real program under Xvfb, played as a person would: the title's play button, level 1,
// a whole game by mouse clicks on the squares the board marks as legal, the result, a share,
// closing the window; then a second start that must find the progress of the first.

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "WindowTesting.h"
#include "data/GameData.h"
#include "data/UserDefault.h"
#include "fw/Files.h"
#include "fw/Settings.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using namespace window_testing;

constexpr int kWidth = 360, kHeight = 640;
constexpr double kUnit = kWidth / 640.0;
constexpr Rgb kCell{37, 203, 146}, kLine{9, 173, 113};

// The board at this size: lines 1 pixel, cells 42 pixels, 343 in all, centred.
constexpr int kLineWidth = 1, kCellSize = 42, kBoardSize = 8 * kCellSize + 7 * kLineWidth;
constexpr double kBoardLeft = kWidth / 2.0 - kBoardSize / 2.0;
constexpr double kBoardTop = kHeight / 2.0 - kBoardSize / 2.0;

// The centre of square (x, y), row 0 at the top, in window pixels.
void cellCentre(int cell, int& px, int& py) {
    const int x = cell % 8, y = cell / 8;
    px = static_cast<int>(kBoardLeft + x * (kCellSize + kLineWidth) + kCellSize / 2.0);
    py = static_cast<int>(kBoardTop + y * (kCellSize + kLineWidth) + kCellSize / 2.0);
}

enum class Square { Empty, Black, White, Mark, Unknown };

struct Screen {
    std::vector<uint32_t> pixels;
    Rgb at(int x, int y) const {
        uint32_t p = pixels[static_cast<size_t>(y * kWidth + x)];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                static_cast<int>(p & 255)};
    }
    // A disc fills the middle of its square; a move mark is a small spot in the line colour.
    Square square(int cell) const {
        int cx, cy;
        cellCentre(cell, cx, cy);
        Rgb c = at(cx, cy);
        int sum = c.r + c.g + c.b;
        if (sum < 200 && !c.near(kLine, 12)) return Square::Black;
        if (sum > 600) return Square::White;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (at(cx + dx, cy + dy).near(kLine, 12)) return Square::Mark;
        return c.near(kCell, 12) ? Square::Empty : Square::Unknown;
    }
    std::vector<int> marks() const {
        std::vector<int> found;
        for (int cell = 0; cell < 64; ++cell)
            if (square(cell) == Square::Mark) found.push_back(cell);
        return found;
    }
    int count(Square s) const {
        int n = 0;
        for (int cell = 0; cell < 64; ++cell) n += square(cell) == s;
        return n;
    }
    // The result dialog's shade darkens the whole window, its top corner too.
    bool shaded() const {
        Rgb c = at(4, 4);
        return c.g < 80 && !c.near(kLine, 12);
    }
};

struct Program {
    Child child;
    Window window = 0;
    void start(const VirtualScreen& screen, const std::string& dataDir, const std::string& home) {
        child.start({REVERSI_PROGRAM, "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                     "--data", dataDir, "--lang", "en"},
                    {"DISPLAY=" + screen.name(), "SDL_AUDIODRIVER=dummy", "HOME=" + home,
                     "XDG_CONFIG_HOME=" + home + "/.config"});
        window = waitForWindow(screen, "Reversi", 10000ms);
    }
};

struct Progress {
    int games, highest, starsOfLevel1;
};

// What a new start of the program would load from the data directory.
Progress savedProgress(const std::string& dataDir) {
    fw::Files::getInstance()->setWritableDir(dataDir);
    GameData::destroyInstance();
    my::UserDefault::destroyInstance();
    GameData* data = GameData::getInstance();
    data->load();
    Progress p{data->getGames(), data->highestLevel, data->getStar(1)};
    GameData::destroyInstance();
    my::UserDefault::destroyInstance();
    return p;
}

TEST(GameWindow, AWholeGameByMouseThenItsProgressSurvivesARestart) {
    alarm(280);  // a hung program or server fails the test instead of stalling the suite
    char pattern[] = "/tmp/reversi-game-XXXXXX";
    const std::string dataDir = mkdtemp(pattern);
    // The program's home, so that the shared picture lands in a pictures folder of our own.
    const std::string home = dataDir + "/home", pictures = home + "/Pictures";
    std::error_code error;
    fs::create_directories(pictures, error);
    VirtualScreen screen;
    ASSERT_NE(screen.display(), nullptr) << "Xvfb did not start";
    Program first;
    first.start(screen, dataDir, home);
    ASSERT_NE(first.window, 0u) << "no window appeared";
    ProgramWindow w(screen.display(), first.window);
    ASSERT_EQ(w.width(), kWidth);
    ASSERT_EQ(w.height(), kHeight);
    auto look = [&] { return Screen{w.screenshot()}; };

    // The title's play button sits 10u above the centre, level 1 at (-220u, +178u).
    ASSERT_TRUE(waitFor([&] { return look().at(4, 4).near(kLine, 3); }, 5000ms));
    std::this_thread::sleep_for(500ms);
    w.click(kWidth / 2, static_cast<int>(kHeight / 2 - 10 * kUnit));
    std::this_thread::sleep_for(800ms);
    w.click(static_cast<int>(kWidth / 2 - 220 * kUnit), static_cast<int>(kHeight / 2 - 178 * kUnit));
    // The first game: the player has black and the four opening marks at once.
    ASSERT_TRUE(waitFor([&] { return look().marks().size() == 4; }, 5000ms))
        << "no opening marks; the screen is in " << dataDir << "/start.png"
        << (w.savePng(dataDir + "/start.png") ? "" : " (not saved)");
    std::this_thread::sleep_for(500ms);  // the fade into the game is over
    Screen opening = look();
    EXPECT_EQ(opening.count(Square::Black), 2);
    EXPECT_EQ(opening.count(Square::White), 2);

    // Each turn: click the first marked square, wait for the marks to go and come back (or
    // for the game to end).
    int moves = 0;
    Screen last = opening, board = opening;
    while (!last.shaded()) {
        std::vector<int> marks = last.marks();
        if (!marks.empty()) {
            int x, y;
            cellCentre(marks.front(), x, y);
            // Right after a pass the marks show a quarter second before the turn begins:
            // a click that came too early is made again.
            bool taken = false;
            for (int attempt = 0; attempt < 5 && !taken; ++attempt) {
                w.click(x, y);
                taken = waitFor([&] { return look().marks().empty(); }, 1000ms);
            }
            ++moves;
            ASSERT_TRUE(taken) << "move " << moves << " was not taken";
        }
        ASSERT_TRUE(waitFor(
            [&] {
                last = look();
                // The final board stands for 0.7 s, turned over after 0.3, before the result.
                if (last.at(4, 4).near(kLine, 3)) board = last;
                return last.shaded() || !last.marks().empty();
            },
            20000ms))
            << "neither a turn nor the result after move " << moves;
        ASSERT_LT(moves, 40);
    }
    EXPECT_GE(moves, 5);
    const int black = board.count(Square::Black), white = board.count(Square::White);
    EXPECT_GT(black + white, 8);
    EXPECT_EQ(board.count(Square::Unknown), 0);

    // Share: the game writes the screenshot into its data directory, the desktop host copies
    // it into the pictures folder and says so in a message box, which Return closes.
    w.click(kWidth / 2, static_cast<int>(kHeight / 2 + 50 * kUnit));
    EXPECT_TRUE(waitFor([&] { return fs::exists(dataDir + "/screenshot.jpg"); }, 5000ms));
    Window told = 0;
    EXPECT_TRUE(waitFor(
        [&] { return (told = otherWindow(screen.display(), first.window)) != 0; }, 5000ms));
    if (told) {
        ProgramWindow box(screen.display(), told);
        std::this_thread::sleep_for(300ms);
        box.focus();
        box.pressKey(XK_Return);
        EXPECT_TRUE(waitFor([&] { return otherWindow(screen.display(), first.window) == 0; },
                            5000ms));
    }
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(pictures, error))
        copies += entry.path().filename().string().rfind("reversi-", 0) == 0;
    EXPECT_EQ(copies, 1);

    w.close();
    ASSERT_EQ(first.child.wait(10000ms), 0);
    Progress saved = savedProgress(dataDir);
    const bool won = black > white;
    EXPECT_EQ(saved.games, 1);
    EXPECT_EQ(saved.highest, won ? 2 : 1) << black << " to " << white;
    EXPECT_EQ(saved.starsOfLevel1 > 0, won);

    // A second start loads it: closing again saves what was loaded, not a fresh start.
    Program second;
    second.start(screen, dataDir, home);
    ASSERT_NE(second.window, 0u);
    ProgramWindow w2(screen.display(), second.window);
    ASSERT_TRUE(waitFor([&] { return Screen{w2.screenshot()}.at(4, 4).near(kLine, 3); }, 5000ms));
    w2.close();
    ASSERT_EQ(second.child.wait(10000ms), 0);
    Progress again = savedProgress(dataDir);
    EXPECT_EQ(again.games, saved.games);
    EXPECT_EQ(again.highest, saved.highest);
    EXPECT_EQ(again.starsOfLevel1, saved.starsOfLevel1);

    fs::remove_all(dataDir, error);
}

}  // namespace
