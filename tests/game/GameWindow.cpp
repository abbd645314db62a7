// The real program under Xvfb, played as a person would: the title's play button, level 1,
// a whole game by mouse clicks on the squares the board marks as legal, the result, a share,
// closing the window; then a second start that must find the progress of the first. Also
// another program asking for the clipboard while a share's confirmation is up, and how the
// title's dialogs and the result's shade and message look at a phone's size and in a wide
// window.

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "WindowTesting.h"
#include "data/GameData.h"
#include "data/LocalizedString.h"
#include "data/UserDefault.h"
#include "fw/Device.h"
#include "fw/Files.h"
#include "fw/ReleasePool.h"
#include "fw/Settings.h"
#include "fw/String.h"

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

// How good a square is to take, row 0 first.
constexpr int kWeight[64] = {
    9, 1, 7, 6, 6, 7, 1, 9,  //
    1, 0, 3, 3, 3, 3, 0, 1,  //
    7, 3, 5, 4, 4, 5, 3, 7,  //
    6, 3, 4, 4, 4, 4, 3, 6,  //
    6, 3, 4, 4, 4, 4, 3, 6,  //
    7, 3, 5, 4, 4, 5, 3, 7,  //
    1, 0, 3, 3, 3, 3, 0, 1,  //
    9, 1, 7, 6, 6, 7, 1, 9,
};

enum class Square { Empty, Black, White, Mark, Unknown };
enum class Outcome { Win, Draw, Loss };
// The result's heading says "win", "draw" or "lose" in its own pure colour, by Outcome.
constexpr Rgb kHeadingColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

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
    // The result's heading, 140u above the centre, once the dialog has faded in: the colour
    // of which most of its letters are; the board's own colours never come close to these.
    std::optional<Outcome> heading() const {
        constexpr int MIN_PIXELS = 40;
        int counts[3] = {};
        for (int k = 0; k < 3; ++k) counts[k] = headingPixels(static_cast<Outcome>(k));
        const int most = static_cast<int>(std::max_element(counts, counts + 3) - counts);
        if (counts[most] < MIN_PIXELS) return std::nullopt;
        return static_cast<Outcome>(most);
    }
    // The pixels of the heading's band in the colour of that outcome.
    int headingPixels(Outcome outcome) const {
        constexpr int HEADING_Y = static_cast<int>(kHeight / 2 - 140 * kUnit);
        constexpr int HALF_HEIGHT = static_cast<int>(50 * kUnit);
        constexpr int TOLERANCE = 40;  // the letters' smoothed edges are not counted
        int count = 0;
        for (int y = HEADING_Y - HALF_HEIGHT; y <= HEADING_Y + HALF_HEIGHT; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += at(x, y).near(kHeadingColours[static_cast<int>(outcome)], TOLERANCE);
        return count;
    }
    // The game's message dialog over the result: its one button, 70u high in a colour
    // nothing else has, somewhere below the centre (the box's top under the heading, the
    // button near its bottom, lower the longer the text); looked for left of its caption.
    bool message() const {
        constexpr Rgb BUTTON_FACE{241, 241, 198};
        const int x = static_cast<int>(kWidth / 2 - 60 * kUnit);
        int face = 0;
        // It stands below the result's heading, so its button may sit anywhere down to the
        // window's bottom edge.
        for (int y = kHeight / 2; y < kHeight; ++y) face += at(x, y).near(BUTTON_FACE, 6);
        return face >= static_cast<int>(50 * kUnit);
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

// A data folder of the test's own, with the program's home inside it (so that a shared
// picture lands in a pictures folder of ours), removed at the end.
struct Folders {
    std::string data, home;
    explicit Folders(const std::string& name) {
        std::string pattern = "/tmp/reversi-" + name + "-XXXXXX";
        data = mkdtemp(pattern.data());
        home = data + "/home";
        std::error_code error;
        fs::create_directories(home + "/Pictures", error);
    }
    ~Folders() {
        std::error_code error;
        fs::remove_all(data, error);
    }
};

bool showsTitle(ProgramWindow& w) {
    return waitFor([&] { return Screen{w.screenshot()}.at(4, 4).near(kLine, 3); }, 5000ms);
}

// Starts the program and waits for its window and its title.
void startAtTitle(Program& program, const VirtualScreen& screen, const Folders& folders) {
    program.start(screen, folders.data, folders.home);
    ASSERT_NE(program.window, 0u) << "no window appeared";
    ProgramWindow w(screen.display(), program.window);
    ASSERT_TRUE(showsTitle(w)) << "no title";
}

// Closes the window as a person would; the program must end with the status given.
void closeProgram(Program& program, ProgramWindow& w, int status = 0) {
    w.close();
    EXPECT_EQ(program.child.wait(10000ms), status);
}

// A game played by mouse at level 1: its final board as last seen before the result's shade
// and the outcome the result says. What the game kept is checked against the result, not
// the board: a look at a busy machine's screen can fall between a move and its turning discs.
struct PlayedGame {
    Screen board;
    int moves = 0;
    bool playerWhite = false;
    Outcome outcome = Outcome::Loss;
    int black() const { return board.count(Square::Black); }
    int white() const { return board.count(Square::White); }
    bool won() const { return outcome == Outcome::Win; }
};

std::ostream& operator<<(std::ostream& os, const PlayedGame& game) {
    static const char* const names[3] = {"won", "drawn", "lost"};
    return os << names[static_cast<int>(game.outcome)] << " with "
              << (game.playerWhite ? "white" : "black") << ", last board seen " << game.black()
              << " to " << game.white();
}

void playToResult(ProgramWindow& w, PlayedGame& game);

// The first game of a run, from the title.
void playLevelOne(ProgramWindow& w, const std::string& dataDir, PlayedGame& game) {
    auto look = [&] { return Screen{w.screenshot()}; };

    // The title's play button sits 10u above the centre, level 1 at (-220u, +178u).
    ASSERT_TRUE(showsTitle(w));
    ASSERT_TRUE(waitUntilStill(w, 5000ms));
    ASSERT_TRUE(clickAndSettle(w, kWidth / 2, static_cast<int>(kHeight / 2 - 10 * kUnit), 5000ms))
        << "the play button did not lead on";
    w.click(static_cast<int>(kWidth / 2 - 220 * kUnit), static_cast<int>(kHeight / 2 - 178 * kUnit));
    // The first game: the player has black and the four opening marks at once.
    ASSERT_TRUE(waitFor([&] { return look().marks().size() == 4; }, 5000ms))
        << "no opening marks; the screen is in " << dataDir << "/start.png"
        << (w.savePng(dataDir + "/start.png") ? "" : " (not saved)");
    ASSERT_TRUE(waitUntilStill(w, 5000ms));  // the fade into the game is over
    Screen opening = look();
    EXPECT_EQ(opening.count(Square::Black), 2);
    EXPECT_EQ(opening.count(Square::White), 2);
    ASSERT_NO_FATAL_FAILURE(playToResult(w, game));
}

// The result's play button (130u left of its share button): the same level again, the player
// on the other colour, which the computer's first move leaves marks for.
void playAgain(ProgramWindow& w, PlayedGame& game) {
    const bool white = !game.playerWhite;
    w.click(static_cast<int>(kWidth / 2 - 130 * kUnit), static_cast<int>(kHeight / 2 + 50 * kUnit));
    ASSERT_TRUE(waitFor(
        [&] {
            Screen now{w.screenshot()};
            return !now.shaded() && !now.marks().empty();
        },
        5000ms))
        << "the next game did not start";
    ASSERT_TRUE(waitUntilStill(w, 5000ms));
    game = PlayedGame{};
    game.playerWhite = white;
    ASSERT_NO_FATAL_FAILURE(playToResult(w, game));
}

void playToResult(ProgramWindow& w, PlayedGame& game) {
    auto look = [&] { return Screen{w.screenshot()}; };
    const Screen opening = look();

    // Each turn: click the marked square of the most weight, wait for the marks to go and come
    // back (or for the game to end). Corners and edges first, the squares that give a corner
    // away last.
    int& moves = game.moves;
    Screen& board = game.board;
    Screen last = opening;
    board = opening;
    while (!last.shaded()) {
        std::vector<int> marks = last.marks();
        if (!marks.empty()) {
            int x, y;
            cellCentre(*std::max_element(marks.begin(), marks.end(),
                                         [](int a, int b) { return kWeight[a] < kWeight[b]; }),
                       x, y);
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
                // The final board stands for 0.7 s, turned over after 0.3, before the result;
                // a look caught while a disc turns or a mark fades is not taken for it.
                if (last.at(4, 4).near(kLine, 3) && last.count(Square::Unknown) == 0)
                    board = last;
                return last.shaded() || !last.marks().empty();
            },
            20000ms))
            << "neither a turn nor the result after move " << moves;
        ASSERT_LT(moves, 40);
    }
    EXPECT_GE(moves, 5);
    EXPECT_GT(game.black() + game.white(), 8);
    EXPECT_EQ(board.count(Square::Unknown), 0);
    std::optional<Outcome> said;
    ASSERT_TRUE(waitFor([&] { return (said = look().heading()).has_value(); }, 5000ms))
        << "the result shows no heading";
    game.outcome = *said;
}

TEST(GameWindow, AWholeGameByMouseThenItsProgressSurvivesARestart) {
    alarm(280);  // a hung program or server fails the test instead of stalling the suite
    Folders folders("game");
    const std::string& dataDir = folders.data;
    const std::string pictures = folders.home + "/Pictures";
    std::error_code error;
    VirtualScreen screen;
    ASSERT_NE(screen.display(), nullptr) << "Xvfb did not start";
    Program first;
    ASSERT_NO_FATAL_FAILURE(startAtTitle(first, screen, folders));
    ProgramWindow w(screen.display(), first.window);
    ASSERT_EQ(w.width(), kWidth);
    ASSERT_EQ(w.height(), kHeight);

    PlayedGame game;
    ASSERT_NO_FATAL_FAILURE(playLevelOne(w, dataDir, game));

    // Share: the game writes the screenshot into its data directory, the desktop host copies
    // it into the pictures folder and says so in the game's message dialog, which Return
    // closes.
    auto look = [&] { return Screen{w.screenshot()}; };
    w.click(kWidth / 2, static_cast<int>(kHeight / 2 + 50 * kUnit));
    EXPECT_TRUE(waitFor([&] { return fs::exists(dataDir + "/screenshot.jpg"); }, 5000ms));
    EXPECT_TRUE(waitFor([&] { return look().message(); }, 5000ms)) << "nothing said where";
    w.focus();
    w.pressKey(XK_Return);
    EXPECT_TRUE(waitFor([&] { return !look().message(); }, 5000ms));
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(pictures, error))
        copies += entry.path().filename().string().rfind("reversi-", 0) == 0;
    EXPECT_EQ(copies, 1);

    ASSERT_NO_FATAL_FAILURE(closeProgram(first, w));
    Progress saved = savedProgress(dataDir);
    const bool won = game.won();
    EXPECT_EQ(saved.games, 1);
    EXPECT_EQ(saved.highest, won ? 2 : 1) << game;
    EXPECT_EQ(saved.starsOfLevel1 > 0, won);

    // A second start loads it: closing again saves what was loaded, not a fresh start.
    Program second;
    ASSERT_NO_FATAL_FAILURE(startAtTitle(second, screen, folders));
    ProgramWindow w2(screen.display(), second.window);
    ASSERT_NO_FATAL_FAILURE(closeProgram(second, w2));
    Progress again = savedProgress(dataDir);
    EXPECT_EQ(again.games, saved.games);
    EXPECT_EQ(again.highest, saved.highest);
    EXPECT_EQ(again.starsOfLevel1, saved.starsOfLevel1);
}

// The text a result of level 1 is shared with, as the game's English table words it: the
// heading's outcome, level 1 and two counts that fill no more than the board.
bool isSharedText(const std::string& text, Outcome outcome) {
    static const char* const keys[3] = {"tweet_win", "tweet_draw", "tweet_lose"};
    fw::Device::setLanguageOverride("en");
    fw::Files::getInstance()->addSearchDir(REVERSI_SOURCE_RESOURCES_DIR);
    const std::string format =
        LocalizedString::getInstance()->getValueForKey(keys[static_cast<int>(outcome)]);
    LocalizedString::destroyInstance();
    fw::ReleasePool::instance().drain();  // no frame here lets the table go
    int level = 0, player = 0, computer = 0;
    if (format.empty() ||
        std::sscanf(text.c_str(), format.c_str(), &level, &player, &computer) != 3)
        return false;
    const bool sameOutcome = outcome == Outcome::Win    ? player > computer
                             : outcome == Outcome::Draw ? player == computer
                                                        : player < computer;
    return level == 1 && sameOutcome && player + computer <= 64 &&
           fw::formatString(format.c_str(), level, player, computer) == text;
}

// A clipboard manager asks for the clipboard whenever it likes, here while the second share's
// confirmation is up: the game must answer it then (a box with a loop of its own would leave
// the request to be answered after the asker gave up, to a window that is gone, which X
// reports as an error that ends the program). The confirmation is the game's own dialog.
TEST(GameWindow, AClipboardRequestWhileTheShareConfirmationIsUpIsAnswered) {
    alarm(200);
    Folders folders("share");
    VirtualScreen screen;
    ASSERT_NE(screen.display(), nullptr) << "Xvfb did not start";
    Program run;
    ASSERT_NO_FATAL_FAILURE(startAtTitle(run, screen, folders));
    ProgramWindow w(screen.display(), run.window);
    PlayedGame game;
    ASSERT_NO_FATAL_FAILURE(playLevelOne(w, folders.data, game));
    auto look = [&] { return Screen{w.screenshot()}; };
    const int shareX = kWidth / 2, shareY = static_cast<int>(kHeight / 2 + 50 * kUnit);

    for (int share = 1; share <= 2; ++share) {
        w.click(shareX, shareY);
        ASSERT_TRUE(waitFor([&] { return look().message(); }, 5000ms))
            << "share " << share << " showed no confirmation in the game; the screen is in "
            << folders.data << "/share.png"
            << (w.savePng(folders.data + "/share.png") ? "" : " (not saved)");
        EXPECT_EQ(otherWindow(screen.display(), run.window), 0u) << "a window besides the game's";
        if (share == 2) {
            std::optional<std::string> text = requestClipboardText(screen, 5000ms);
            ASSERT_TRUE(text.has_value()) << "the clipboard was not served";
            EXPECT_TRUE(isSharedText(*text, game.outcome)) << *text << "; " << game;
            EXPECT_TRUE(look().message()) << "the confirmation went by itself";
        }
        // Return is the dialog's OK.
        w.focus();
        w.pressKey(XK_Return);
        ASSERT_TRUE(waitFor([&] { return !look().message(); }, 5000ms))
            << "share " << share << "'s confirmation did not close";
        ASSERT_TRUE(waitUntilStill(w, 5000ms));
    }
    ASSERT_EQ(run.child.wait(500ms), -1) << "the game ended";
    ASSERT_NO_FATAL_FAILURE(closeProgram(run, w));
}

// The system may kill an app at any moment: what the result showed is already kept.
TEST(GameWindow, AResultSurvivesAKillRightAfterItShows) {
    alarm(280);
    Folders folders("kill");
    const std::string& dataDir = folders.data;
    VirtualScreen screen;
    ASSERT_NE(screen.display(), nullptr) << "Xvfb did not start";
    Program first;
    ASSERT_NO_FATAL_FAILURE(startAtTitle(first, screen, folders));
    ProgramWindow w(screen.display(), first.window);
    PlayedGame game;
    ASSERT_NO_FATAL_FAILURE(playLevelOne(w, dataDir, game));
    // This player does not always beat level 1: a few more games for a win to unlock level 2.
    int games = 1;
    for (; !game.won() && games < 3; ++games) ASSERT_NO_FATAL_FAILURE(playAgain(w, game));
    ASSERT_EQ(first.child.kill(SIGKILL), 128 + SIGKILL);
    const bool won = game.won();
    Progress kept = savedProgress(dataDir);
    EXPECT_EQ(kept.games, games);
    EXPECT_EQ(kept.highest, won ? 2 : 1) << game;
    EXPECT_EQ(kept.starsOfLevel1 > 0, won);

    // The next start has it: after a win, level 2 (at (-110u, +178u)) opens a game.
    Program second;
    ASSERT_NO_FATAL_FAILURE(startAtTitle(second, screen, folders));
    ProgramWindow w2(screen.display(), second.window);
    auto look = [&] { return Screen{w2.screenshot()}; };
    if (won) {
        ASSERT_TRUE(waitUntilStill(w2, 5000ms));
        ASSERT_TRUE(
            clickAndSettle(w2, kWidth / 2, static_cast<int>(kHeight / 2 - 10 * kUnit), 5000ms))
            << "the play button did not lead on";
        w2.click(static_cast<int>(kWidth / 2 - 110 * kUnit),
                 static_cast<int>(kHeight / 2 - 178 * kUnit));
        EXPECT_TRUE(waitFor([&] { return look().marks().size() == 4; }, 5000ms))
            << "level 2 did not open; the screen is in " << dataDir << "/level2.png"
            << (w2.savePng(dataDir + "/level2.png") ? "" : " (not saved)");
    }
    ASSERT_NO_FATAL_FAILURE(closeProgram(second, w2));
    Progress again = savedProgress(dataDir);
    EXPECT_EQ(again.games, games);
    EXPECT_EQ(again.highest, kept.highest);
}

// A settings file that cannot be read (here a FIFO, which would block a plain open) neither
// stops the game nor is written over; the end, which cannot save, says so in its status.
TEST(GameWindow, ASettingsFileThatCannotBeReadIsLeftAloneAndTheExitSaysSo) {
    alarm(120);
    Folders folders("fifo");
    const std::string& dataDir = folders.data;
    ASSERT_EQ(mkfifo((dataDir + "/settings.xml").c_str(), 0600), 0);
    VirtualScreen screen;
    ASSERT_NE(screen.display(), nullptr) << "Xvfb did not start";
    Program run;
    ASSERT_NO_FATAL_FAILURE(startAtTitle(run, screen, folders));
    ProgramWindow w(screen.display(), run.window);
    ASSERT_NO_FATAL_FAILURE(closeProgram(run, w, 1));
    EXPECT_EQ(fs::symlink_status(dataDir + "/settings.xml").type(), fs::file_type::fifo);
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dataDir, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"home", "settings.xml"}));
}

// The frame a window of that size shows the screens in, as the host places it: the whole
// window between 3:2 and 16:9, else the largest such frame, centred between bars.
struct Framed {
    int width, height;  // the window
    double left = 0, top = 0, frameWidth = 0, frameHeight = 0;
    Framed(int w, int h) : width(w), height(h), frameWidth(w), frameHeight(h) {
        if (frameHeight / frameWidth < 1.5) frameWidth = frameHeight / 1.5;
        if (frameHeight / frameWidth > 16.0 / 9) frameHeight = frameWidth * 16 / 9;
        left = (w - frameWidth) / 2;
        top = (h - frameHeight) / 2;
    }
    double unit() const { return frameWidth / 640; }
    bool bars() const { return left >= 1 || top >= 1; }
    // Window pixels of a point given in units from the frame's centre, y upwards.
    int x(double units) const { return static_cast<int>(width / 2.0 + units * unit()); }
    int y(double units) const { return static_cast<int>(height / 2.0 - units * unit()); }
};

// The background under the house shade (0, 0, 0, 192), and plain.
constexpr Rgb kShaded{2, 43, 28};
constexpr int kShadeTolerance = 6;  // the window scales the frame smoothly

// Dimmed all over: a corner of the frame and, in a wide window, both bars.
void expectDimmed(const ProgramWindow& w, const Framed& f, const std::string& what) {
    EXPECT_TRUE(w.pixel(static_cast<int>(f.left) + 4, static_cast<int>(f.top) + 4)
                    .near(kShaded, kShadeTolerance))
        << what << ": the title is not dimmed";
    if (!f.bars()) return;
    EXPECT_TRUE(w.pixel(2, f.height / 2).near(kShaded, kShadeTolerance))
        << what << ": the left bar is not dimmed";
    EXPECT_TRUE(w.pixel(f.width - 3, f.height - 3).near(kShaded, kShadeTolerance))
        << what << ": the right bar is not dimmed";
}

// Pixels of the title's three buttons (338u x 80u each) outside the box of a dialog that has
// the smallest box of its kind (480u x 240u at the centre) that are lighter than the shade.
int buttonPixelsShowing(const ProgramWindow& w, const Framed& f, double lift) {
    std::vector<std::uint32_t> shot = w.screenshot();
    int showing = 0;
    for (int i = 0; i < 3; ++i) {
        const double centre = 10 - 110 * i + lift;
        for (double dy = -38; dy <= 38; dy += 2)
            for (double dx = -167; dx <= 167; dx += 4) {
                if (std::abs(centre + dy) < 122) continue;  // under the box
                const std::uint32_t p =
                    shot[static_cast<size_t>(f.y(centre + dy) * f.width + f.x(dx))];
                const int sum = static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255));
                showing += sum > 3 * 60;
            }
    }
    return showing;
}

struct TitleWindowCase {
    const char* name;
    int width, height;
};

class TitleWindow : public testing::TestWithParam<TitleWindowCase> {};

INSTANTIATE_TEST_SUITE_P(Sizes, TitleWindow,
                         testing::Values(TitleWindowCase{"Phone", kWidth, kHeight},
                                         TitleWindowCase{"Wide", 1280, 720}),
                         [](const auto& info) { return info.param.name; });

// The title's own dialogs, the question before leaving (Escape) and the news that there are
// no recommended apps (its button): the whole window dims, a wide one's bars too, and nothing
// of a title button shows beside the box; closed, the title is as it was.
TEST_P(TitleWindow, ItsDialogsDimTheWholeWindowAndCoverItsButtons) {
    alarm(60);
    const TitleWindowCase& c = GetParam();
    Folders folders(std::string("title-") + c.name);
    VirtualScreen screen(1920, 1200);  // the wide window whole on the screen
    ASSERT_NE(screen.display(), nullptr) << "Xvfb did not start";
    Program run;
    run.child.start(
        {REVERSI_PROGRAM, "--size", std::to_string(c.width) + "x" + std::to_string(c.height),
         "--data", folders.data, "--lang", "en"},
        {"DISPLAY=" + screen.name(), "SDL_AUDIODRIVER=dummy", "HOME=" + folders.home,
         "XDG_CONFIG_HOME=" + folders.home + "/.config"});
    run.window = waitForWindow(screen, "Reversi", 10000ms);
    ASSERT_NE(run.window, 0u) << "no window appeared";
    ProgramWindow w(screen.display(), run.window);
    ASSERT_EQ(w.width(), c.width);
    const Framed f(c.width, c.height);
    const double lift = f.frameHeight / f.frameWidth < 1.6 ? 30 : 0;
    ASSERT_TRUE(
        waitFor([&] { return w.pixel(static_cast<int>(f.left) + 4, 4).near(kLine, 6); }, 5000ms))
        << "no title";
    ASSERT_TRUE(waitUntilStill(w, 5000ms));
    ASSERT_GT(buttonPixelsShowing(w, f, lift), 1000) << "the buttons are not where looked for";
    auto shot = [&](const char* what) {
        const std::string path = folders.data + "/" + what + ".png";
        return " (the screen is in " + path + (w.savePng(path) ? ")" : ", not saved)");
    };

    // Opened, a dialog dims the window and hides the buttons; closed, the title is back.
    auto dialogCovers = [&](const char* name, const std::string& shotName, auto open,
                            KeySym close) {
        open();
        ASSERT_TRUE(waitFor(
            [&] {
                return w.pixel(static_cast<int>(f.left) + 4, static_cast<int>(f.top) + 4)
                    .near(kShaded, kShadeTolerance);
            },
            5000ms))
            << "no dimmed " << name << shot(shotName.c_str());
        ASSERT_TRUE(waitUntilStill(w, 5000ms));
        expectDimmed(w, f, std::string("the ") + name);
        EXPECT_EQ(buttonPixelsShowing(w, f, lift), 0) << shot(shotName.c_str());
        w.pressKey(close);
        ASSERT_TRUE(waitUntilStill(w, 5000ms));
        EXPECT_TRUE(w.pixel(static_cast<int>(f.left) + 4, 4).near(kLine, 6))
            << shot(("after-" + shotName).c_str());
    };
    w.focus();
    // The question before leaving, answered no; the message of More Apps, closed with OK.
    ASSERT_NO_FATAL_FAILURE(dialogCovers(
        "question", "quit", [&] { w.pressKey(XK_Escape); }, XK_Escape));
    ASSERT_NO_FATAL_FAILURE(dialogCovers(
        "message", "more-apps", [&] { w.click(f.x(0), f.y(-210 + lift)); }, XK_Return));
    if (f.bars()) {
        EXPECT_TRUE(w.pixel(2, c.height / 2).near(kLine, 6)) << "the bars stay dim";
    }
    EXPECT_GT(buttonPixelsShowing(w, f, lift), 1000) << "the buttons did not come back";
    EXPECT_EQ(run.child.wait(200ms), -1) << "the game ended";
    ASSERT_NO_FATAL_FAILURE(closeProgram(run, w));
}

// After a game: "Today's Picks" says there are none without hiding the result's heading, and
// once the window is made wide, the result's shade dims the bars beside the board as well.
TEST(GameWindow, TodaysPicksKeepTheHeadingInSightAndAWideWindowIsShadedAll) {
    alarm(200);
    Folders folders("picks");
    VirtualScreen screen(1920, 1200);  // room for the widened window, off no edge
    ASSERT_NE(screen.display(), nullptr) << "Xvfb did not start";
    Program run;
    ASSERT_NO_FATAL_FAILURE(startAtTitle(run, screen, folders));
    ProgramWindow w(screen.display(), run.window);
    PlayedGame game;
    ASSERT_NO_FATAL_FAILURE(playLevelOne(w, folders.data, game));
    auto look = [&] { return Screen{w.screenshot()}; };
    ASSERT_TRUE(waitUntilStill(w, 5000ms));
    const int heading = look().headingPixels(game.outcome);
    ASSERT_GT(heading, 200);

    // The button below the panel, 200u under the centre.
    w.click(kWidth / 2, static_cast<int>(kHeight / 2 + 200 * kUnit));
    ASSERT_TRUE(waitFor([&] { return look().message(); }, 5000ms)) << "no message";
    ASSERT_TRUE(waitUntilStill(w, 5000ms));
    const int kept = look().headingPixels(game.outcome);
    EXPECT_GE(kept, heading * 95 / 100)
        << "the message hides the heading; the screen is in " << folders.data << "/picks.png"
        << (w.savePng(folders.data + "/picks.png") ? "" : " (not saved)");
    w.focus();
    w.pressKey(XK_Return);
    ASSERT_TRUE(waitFor([&] { return !look().message(); }, 5000ms));

    // As wide as the screen lets the window be where it stands (where X can read it).
    const int wideWidth = std::min(1280, 1920 - w.left()), wideHeight = kHeight;
    ASSERT_GT(wideWidth, 2 * kWidth) << "the window stands at " << w.left();
    ASSERT_TRUE(w.resize(wideWidth, wideHeight));
    ASSERT_TRUE(waitUntilStill(w, 5000ms));
    const Framed wide(wideWidth, wideHeight);
    EXPECT_TRUE(w.pixel(static_cast<int>(wide.left) + 4, 4).near(kShaded, kShadeTolerance))
        << "the board is not shaded";
    for (int x : {2, wideWidth - 3}) {
        EXPECT_TRUE(w.pixel(x, wideHeight / 2).near(kShaded, kShadeTolerance))
            << "the bar at " << x << " is " << w.pixel(x, wideHeight / 2)
            << ", not shaded; the screen is in " << folders.data << "/wide.png"
            << (w.savePng(folders.data + "/wide.png") ? "" : " (not saved)");
    }
    ASSERT_NO_FATAL_FAILURE(closeProgram(run, w));
}

}  // namespace
