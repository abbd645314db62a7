#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fw/Application.h"
#include "platform/HostBridge.h"
#include "services/LocalLeaderboards.h"

namespace host {

class DesktopShell;
class LocalProfile;

// What the phone's host offers the app, done the desktop's way and registered with the
// framework's host-method registry under the host classes' paths:
// - openTweetDialog: the text goes to the clipboard, the picture is copied into the player's
//   pictures folder (else the writable directory), and a message in the game's own dialog
//   (a notice, where the shell has its own) says where;
// - loginGoogle, logoutGoogle, isSignedInGoogle: a local profile named after the desktop
//   user, remembered across runs, reported back through the native sign-in callbacks;
// - submitLeaderboardLevel/Star/Games, resetLeaderboards, showGoogleLeaderboards: local
//   boards of the best values in a durable file, shown in the game's own dialog (printed on
//   the terminal when no screen can show it);
// - advertisements: accepted and not shown; no interstitial is ever loaded; the exit
//   advertisement has the game ask in its own dialog whether to quit, which on yes ends the
//   app as closing the window does (the app's host end, which is nativeEnd for the game);
//   the recommended-apps wall has the game say there are none;
// - getVersionName: the game's version.
// Achievements, matches and the store page have no desktop counterpart and stay
// unregistered, so the app's bridges take their neutral results.
class DesktopServices {
  public:
    static constexpr const char* kActivityClass = HostBridge::kActivityClass;
    static constexpr const char* kLeaderboardsFile = "leaderboards.txt";
    static constexpr const char* kProfileFile = "profile.txt";

    struct Config {
        std::shared_ptr<DesktopShell> shell;  // null: SDL's clipboard
        std::string picturesDir;              // empty: the player's pictures folder
        std::string playerName;               // empty: the desktop user's name
        std::string dataDir;                  // empty: the app's writable directory
        std::function<std::time_t()> clock;   // null: the system's
    };

    // Registers every service; they live until the registry is cleared or replaced.
    static void registerAll(fw::Application& app, Config config = {});

    DesktopServices(fw::Application& app, Config config);
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    void share(const std::string& text, const std::string& picture);
    void signIn();
    void signOut();
    bool isSignedIn();
    void showLeaderboards();
    void submit(LocalLeaderboards::Board board, int score);
    void resetLeaderboards();
    void offerExit();

    // The text the leaderboards are shown with.
    std::string leaderboardsText();

  private:
    std::string dataDir() const;
    LocalProfile& profile();
    LocalLeaderboards& boards();
    // The picture when it is a regular file inside the app's writable directory, as the
    // game's screenshot is; empty otherwise, so no caller can have other files copied.
    std::string checkedPicture(const std::string& picture) const;
    void tell(const std::string& title, const std::string& message);

    fw::Application& app_;
    Config config_;
    std::unique_ptr<LocalProfile> profile_;
    std::unique_ptr<LocalLeaderboards> boards_;
};

}  // namespace host
