// The desktop host's services as the game reaches them: through the bridges, into the
// registry the desktop program fills.

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlatformFixture.h"
#include "TestShell.h"
#include "data/GameData.h"
#include "fw/Device.h"
#include "fw/Director.h"
#include "platform/Admob.h"
#include "platform/Aid.h"
#include "platform/Astrsk.h"
#include "platform/GameKitHelper.h"
#include "platform/GoogleGameKit.h"
#include "platform/HostBridge.h"
#include "platform/HostCatalog.h"
#include "platform/HostDialogHelper.h"
#include "platform/HostMethods.h"
#include "platform/NativeCallbacks.h"
#include "platform/NendIconModule.h"
#include "platform/NendIconModuleAB.h"
#include "platform/NendInterstitialModule.h"
#include "platform/Platform.h"
#include "services/DesktopServices.h"

namespace {

namespace fs = std::filesystem;

// The game as the desktop program runs it: the host's end is nativeEnd.
struct GameApp : fw::Application {
    // The exit test depends on this handler: progress is saved when the host's end runs, and that
    // end is reached only if it is set here.
    GameApp() { setHostEndHandler(Java_jp_velrune_dralkin_AppActivity_nativeEnd); }
    bool applicationDidFinishLaunching() override { return true; }
};

// Records each change as one event. The name is read back from the helper inside the callback, so
// "in:Alice" also shows that the helper already knew the name when it told its listeners.
struct Heard : GameKitDelegate {
    std::vector<std::string> events;
    void onLocalPlayerAuthenticationChanged(bool signedIn) override {
        events.push_back(signedIn ? "in:" + GameKitHelper::getInstance()->getLocalPlayerName()
                                  : std::string("out"));
    }
};

// The screen in front, keeping what the host has it show in the game's own dialogs.
struct FrontScreen : HostDialogDelegate {
    FrontScreen() { HostDialogHelper::setScreen(this); }
    ~FrontScreen() override { HostDialogHelper::removeScreen(this); }
    bool onShowLeaderboards(const LeaderboardScores& scores) override {
        auto put = [](const std::optional<int>& best) {
            return best ? std::to_string(*best) : std::string("-");
        };
        shown.push_back("boards " + put(scores.level) + " " + put(scores.stars) + " " +
                        put(scores.games));
        return true;
    }
    bool onAskExit() override {
        shown.push_back("quit?");
        return true;
    }
    bool onRecommendedAppsMissing() override {
        shown.push_back("no apps");
        return true;
    }
    bool onShowMessage(const std::string& title, const std::string& text) override {
        shown.push_back(title + "|" + text);
        return true;
    }
    std::vector<std::string> shown;
};

// A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
// comparison and not as an exception.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the next call looks for them.
    std::ofstream(path, std::ios::binary) << bytes;
}

// 2024-03-05 06:07:08 in the local time zone.
std::time_t fixedTime() {
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024. With tm_isdst at
    // -1, mktime works out daylight saving itself, and the local time stays 06:07:08 in whatever
    // zone the test runs.
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 6;
    t.tm_min = 7;
    t.tm_sec = 8;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class DesktopServicesTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        host_.reset();  // the desktop's services, not the recording host
        fw::Device::setLanguageOverride("en");
        // The pictures folder lies beside the app's directory, not in it. The ".." stays in the
        // string, and the expected messages are built from this same string, so they match the
        // path as configured.
        pictures_ = harness_->writableDir() + "../pictures";
        fs::create_directories(pictures_);
        startServices();
    }

    // As a new run of the program: the app's memory and the registry are fresh, files stay.
    void restartProgram() {
        restartApp();
        HostMethods::clear();
        shell_ = std::make_shared<TestShell>();
        startServices();
    }

    void startServices() {
        // Name and clock are fixed so that "Alice" and the time in the file names can be written
        // out in the tests. The shell is shared: the test reads what the services put into it.
        host::DesktopServices::Config config;
        config.shell = shell_;
        config.picturesDir = pictures_;
        config.playerName = "Alice";
        config.clock = fixedTime;
        host::DesktopServices::registerAll(app_, config);
    }

    std::string writable() const { return harness_->writableDir(); }
    std::vector<std::string> picturesSaved() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(pictures_))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, hence the sort. A hyphen sorts before a dot, so the
        // "-2.jpg" name comes ahead of the plain ".jpg" one.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Built with the fixture, so its end handler is in place before SetUp registers the services.
    // It stays the same object across restartProgram.
    GameApp app_;
    std::shared_ptr<TestShell> shell_ = std::make_shared<TestShell>();
    std::string pictures_;
};

TEST_F(DesktopServicesTest, ShareCopiesTheTextAndThePictureAndSaysWhere) {
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(5000, '\x11');
    writeFile(writable() + "screenshot.jpg", jpeg);
    Platform::tweet("Won at level 3 by 40 to 24", writable() + "screenshot.jpg");
    // The clock stands still, so both shares want the same file name. The second must take the
    // suffix "-2" and leave the first picture alone, while the clipboard simply holds the later
    // text.
    Platform::tweet("Again", writable() + "screenshot.jpg");

    EXPECT_EQ(shell_->clipboard, "Again");
    EXPECT_EQ(picturesSaved(), (std::vector<std::string>{"reversi-20240305-060708-2.jpg",
                                                         "reversi-20240305-060708.jpg"}));
    EXPECT_EQ(readFile(pictures_ + "/reversi-20240305-060708.jpg"), jpeg);
    ASSERT_EQ(shell_->messages.size(), 2u);
    EXPECT_EQ(shell_->messages[0].text,
              "The result text is on the clipboard.\n"
              "The picture was saved as:\n" +
                  pictures_ + "/reversi-20240305-060708.jpg");
}

// A page's browser has a share sheet, or its copy of the picture is a download whose path in
// the page's memory means nothing to the player.
TEST_F(DesktopServicesTest, ShareGoesToTheSystemsShareSheetWhereThereIsOne) {
    writeFile(writable() + "screenshot.jpg", "jpeg");
    shell_->hasShareSheet = true;
    Platform::tweet("Won at level 3", writable() + "screenshot.jpg");
    ASSERT_EQ(shell_->sheet.size(), 1u);
    EXPECT_EQ(shell_->sheet[0].title, "Won at level 3");
    EXPECT_EQ(fs::path(shell_->sheet[0].text), fs::canonical(writable() + "screenshot.jpg"));
    EXPECT_TRUE(shell_->messages.empty()) << "the sheet is what the player sees";
    EXPECT_TRUE(shell_->clipboard.empty());
    EXPECT_TRUE(picturesSaved().empty());

    // A picture that may not be shared never reaches the sheet.
    Platform::tweet("text", writable() + "../outside.jpg");
    EXPECT_EQ(shell_->sheet.size(), 1u);
    ASSERT_EQ(shell_->messages.size(), 1u);

    shell_->hasShareSheet = false;
    shell_->savedText = "The picture went to your downloads folder.";
    shell_->messages.clear();
    Platform::tweet("Again", writable() + "screenshot.jpg");
    ASSERT_EQ(shell_->messages.size(), 1u);
    EXPECT_EQ(shell_->messages[0].text,
              "The result text is on the clipboard.\nThe picture went to your downloads folder.");
    EXPECT_EQ(picturesSaved().size(), 1u);
}

TEST_F(DesktopServicesTest, ShareNeverCopiesFromOutsideTheAppsDirectoryAndSaysSo) {
    const std::string outside = writable() + "../outside.jpg";
    writeFile(outside, "secret");
    // The link's own name is inside the app's directory and only its target is outside, so a check
    // of the name alone would let it through.
    fs::create_symlink(outside, writable() + "link.jpg");
    fs::create_directories(writable() + "folder.jpg");
    struct Case {
        std::string picture;
        std::string message;
    };
    // The third path begins with the app's directory and then climbs out, so comparing prefixes is
    // not enough either. An empty path means that no picture was offered: the message then has no
    // picture line at all, instead of a failure.
    const Case cases[] = {
        {outside, "The result text is on the clipboard.\nThe picture could not be saved."},
        {writable() + "link.jpg",
         "The result text is on the clipboard.\nThe picture could not be saved."},
        {writable() + "../writable/../outside.jpg",
         "The result text is on the clipboard.\nThe picture could not be saved."},
        {writable() + "missing.jpg",
         "The result text is on the clipboard.\nThe picture could not be saved."},
        {writable() + "folder.jpg",
         "The result text is on the clipboard.\nThe picture could not be saved."},
        {"", "The result text is on the clipboard."},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one below belongs to this share and not to the
        // earlier ones.
        shell_->messages.clear();
        Platform::tweet("text", c.picture);
        ASSERT_EQ(shell_->messages.size(), 1u) << c.picture;
        EXPECT_EQ(shell_->messages[0].text, c.message) << c.picture;
    }
    EXPECT_TRUE(picturesSaved().empty());
}

TEST_F(DesktopServicesTest, ShareWithoutClipboardOrPicturesFolderStillTellsThePlayer) {
    writeFile(writable() + "screenshot.jpg", "jpeg");
    // With no clipboard the result text has to travel in the message itself, or the player would
    // have no way to get it.
    shell_->clipboardWorks = false;
    fs::remove_all(pictures_);  // no pictures folder: the app's own directory
    Platform::tweet("Lost at level 9", writable() + "screenshot.jpg");
    ASSERT_EQ(shell_->messages.size(), 1u);
    EXPECT_EQ(shell_->messages[0].text,
              "The clipboard cannot be used. The result text:\nLost at level 9\n"
              "The picture was saved as:\n" +
                  writable() + "reversi-20240305-060708.jpg");
    EXPECT_EQ(readFile(writable() + "reversi-20240305-060708.jpg"), "jpeg");

    // Now the box cannot be shown either, so its title and text go to standard output. The capture
    // must begin before the share and is closed by reading it.
    shell_->canShow = false;
    testing::internal::CaptureStdout();
    Platform::tweet("Drew", "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Share the result\nThe clipboard cannot be used. The result text:\nDrew\n");
}

// The program's own shell has no box of its own: a box would run its own loop and stop the
// game's, which answers other programs' requests for the clipboard. What a share did is
// shown by the screen in front, in the game's dialog, in the device's language; the
// terminal says nothing.
TEST_F(DesktopServicesTest, WithTheProgramsShellTheScreenInFrontSaysWhatAShareDid) {
    const struct {
        const char* language;
        std::string copied, saved;
    } cases[] = {
        {"en", "Share the result|The result text is on the clipboard.",
         "The picture was saved as:"},
        {"ja", "結果をシェア|結果の文章をクリップボードにコピーしました。", "画像を保存しました:"},
    };
    // SDL's clipboard, held by SDL itself on its video driver for tests.
    struct Video {
        bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    HostMethods::clear();
    host::DesktopServices::Config config;  // no shell: the program's own
    config.picturesDir = pictures_;
    config.clock = fixedTime;
    host::DesktopServices::registerAll(app_, config);
    writeFile(writable() + "screenshot.jpg", "jpeg");
    FrontScreen screen;
    for (const auto& c : cases) {
        fw::Device::setLanguageOverride(c.language);
        screen.shown.clear();
        testing::internal::CaptureStdout();
        Platform::tweet("Won at level 3", writable() + "screenshot.jpg");
        Platform::tweet(c.language, "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.language;
        EXPECT_EQ(screen.shown,
                  (std::vector<std::string>{
                      c.copied + "\n" + c.saved + "\n" + pictures_ + "/reversi-20240305-060708" +
                          (c.language == std::string("en") ? "" : "-2") + ".jpg",
                      c.copied}))
            << c.language;
        char* clipboard = SDL_GetClipboardText();
        EXPECT_STREQ(clipboard, c.language);
        SDL_free(clipboard);
    }
}

TEST_F(DesktopServicesTest, SignInReportsTheLocalProfileAndIsRememberedAcrossRuns) {
    Heard heard;
    GameKitHelper::getInstance()->addListener(&heard);
    EXPECT_FALSE(GameKitHelper::isSignedIn());
    GameKitHelper::signIn();
    EXPECT_TRUE(GameKitHelper::isSignedIn());
    EXPECT_EQ(heard.events, std::vector<std::string>{"in:Alice"});

    restartProgram();
    Heard next;
    GameKitHelper::getInstance()->addListener(&next);
    // The order of these checks matters. After a restart the name is still empty, and it is the
    // isSignedIn call that brings the remembered sign-in back and raises the event. Asking
    // isSignedIn first would hide that.
    EXPECT_EQ(GameKitHelper::getInstance()->getLocalPlayerName(), "");
    EXPECT_TRUE(GameKitHelper::isSignedIn()) << "signed in again as the game first asks";
    EXPECT_EQ(GameKitHelper::getInstance()->getLocalPlayerName(), "Alice");
    EXPECT_EQ(next.events, std::vector<std::string>{"in:Alice"});

    GoogleGameKit::signOut();
    EXPECT_FALSE(GameKitHelper::isSignedIn());
    EXPECT_EQ(next.events, (std::vector<std::string>{"in:Alice", "out"}));
    // The sign-out has to be stored as well: otherwise the next isSignedIn would sign Alice in
    // again, as it did after the first restart.
    restartProgram();
    EXPECT_FALSE(GameKitHelper::isSignedIn());
}

TEST_F(DesktopServicesTest, LeaderboardsKeepTheBestValuesAcrossRestarts) {
    FrontScreen screen;
    GameKitHelper::signIn();
    GameKitHelper::leaderboards();
    EXPECT_EQ(screen.shown, std::vector<std::string>{"boards - - -"});

    // Three finished games, the way the game scene submits them: a win at the highest level,
    // a loss, then a win at a lower level.
    GameKitHelper* kit = GameKitHelper::getInstance();
    kit->submitLeaderboardGames(41);
    kit->submitLeaderboardLevel(12);
    kit->submitLeaderboardStar(30);
    kit->submitLeaderboardGames(42);
    kit->submitLeaderboardGames(43);
    // Each board is compared on its own. After the restart the last line shown is 12, 30 and 43:
    // the highest value given to each, not the last.
    kit->submitLeaderboardStar(29);  // lower: the board keeps 30

    restartProgram();
    GameKitHelper::getInstance()->leaderboards();
    EXPECT_EQ(screen.shown.back(), "boards 12 30 43");

    // The restart destroyed the helper that kit pointed to, so it is fetched again. The screen is
    // still registered, and its list keeps growing, which is why the checks look at back().
    kit = GameKitHelper::getInstance();
    // 11 is below the stored 12 and changes nothing, while 44 games in the same run is taken.
    kit->submitLeaderboardLevel(11);
    kit->submitLeaderboardGames(44);
    restartProgram();
    GameKitHelper::leaderboards();
    EXPECT_EQ(screen.shown.back(), "boards 12 30 44");

    // The restart after the reset shows that the scores are gone from the file too, not just from
    // memory.
    GameKitHelper::resetLeaderboards();
    restartProgram();
    GameKitHelper::leaderboards();
    EXPECT_EQ(screen.shown.back(), "boards - - -");
    EXPECT_TRUE(shell_->messages.empty()) << "the game's own dialog, never a desktop box";
}

// With no screen to show them (none of the game's is in front), the terminal gets them.
TEST_F(DesktopServicesTest, LeaderboardsWithoutAScreenArePrintedInTheDevicesLanguage) {
    fw::Device::setLanguageOverride("ja");
    // This test never signs in, yet the score is kept and the player's name is printed. The boards
    // without a score print a dash.
    GameKitHelper::submitLeaderboardStar(7);
    testing::internal::CaptureStdout();
    GameKitHelper::leaderboards();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ランキング\nプレイヤー: Alice\n\nクリアしたレベル: -\nスターの数: 7\n対局数: -\n");
    EXPECT_TRUE(shell_->messages.empty());
}

// Leaderboards, the question before leaving and the missing recommended apps are the game's
// to show: the desktop is asked for no box and no question.
TEST_F(DesktopServicesTest, TheGamesOwnDialogsAreAskedForAndNoDesktopBox) {
    FrontScreen screen;
    GameKitHelper::leaderboards();
    Aid::showAidExitAd();
    Astrsk::showAstrskWallMediation();
    // The test without a screen sees the end after one such step, so the step is needed here for a
    // false hasEnded to mean something.
    harness_->step();
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"boards - - -", "quit?", "no apps"}));
    EXPECT_TRUE(shell_->messages.empty());
    EXPECT_FALSE(fw::Director::getInstance()->hasEnded()) << "the game's dialog answers";
}

TEST_F(DesktopServicesTest, AdvertisementsAreAcceptedAndShowNothing) {
    for (const HostMethodName& m : HostCatalog::all()) {
        bool isAd = m.classPath != HostBridge::kActivityClass &&
                    m.classPath != HostBridge::kFrameworkActivityClass;
        if (isAd) {
            EXPECT_NE(HostMethods::find(m.classPath, m.name, m.signature), nullptr)
                << m.classPath << " " << m.name;
        }
    }
    const std::string key(40, 'a');
    Admob::showAdmobInterstitial();
    Admob::showAdmobBanner();
    Admob::hideAdmobBanner();
    Aid::showAidDemandAd();
    Aid::setAidStyle(true);
    Astrsk::showAstrskWallMediation();
    Astrsk::showAstrskIcon();
    Astrsk::hideAstrskIcon();
    NendIconModule::createNADIconLoader(key, "1");
    NendIconModule::createNADIconView({0, 1126});
    NendIconModule::load();
    NendIconModule::showNADIconView();
    NendIconModuleAB::createNADIconLoader(key, "2");
    NendIconModuleAB::createNADIconView({125, 268});
    NendIconModuleAB::showNADIconView();
    NendIconModuleAB::hideNADIconView();
    NendInterstitialModule::sharedNendInterstitialModule()->createNADInterstitial(key, "3");
    EXPECT_FALSE(Admob::isAdmobInterstitialLoaded());
    EXPECT_TRUE(shell_->messages.empty());
    EXPECT_EQ(shell_->clipboard, "");
    harness_->step();
    EXPECT_FALSE(fw::Director::getInstance()->hasEnded());
}

// With a screen in front the game asks in its own dialog; with none, there is no way to ask
// and the player's request to leave is the answer, ending as closing the window does.
TEST_F(DesktopServicesTest, TheExitOfferWithoutAScreenEndsThroughNativeEnd) {
    GameData::getInstance()->load();
    // Changed in memory only, and the test never saves it. After the restart 23 can be read back
    // only if the way out wrote it.
    GameData::getInstance()->highestLevel = 23;
    Aid::showAidExitAd();
    // The end is looked for after a framework step, not straight after the call.
    harness_->step();
    EXPECT_TRUE(fw::Director::getInstance()->hasEnded());
    restartApp();
    GameData::getInstance()->load();
    EXPECT_EQ(GameData::getInstance()->highestLevel, 23) << "nativeEnd saves the progress";
}

TEST_F(DesktopServicesTest, TheVersionIsTheGames) {
    const char* version = Platform::getVersionName();
    ASSERT_NE(version, nullptr);
    // Compared with the macro, not a written number, so a new version needs no change here.
    EXPECT_STREQ(version, REVERSI_VERSION);
}

}  // namespace
